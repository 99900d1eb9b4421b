#pragma once
// libcurl, opened at run time (dlopen of the system's libcurl.so.4) by the web worker at its first
// request. Linking it would make every start map and relocate curl and its thirty-odd libraries (both
// TLS libraries, Kerberos, LDAP, SASL, RTMP, SSH) before main: about 4 ms on the loop's critical path
// for a game that only needs the network once its first picture is up.
//
// Only the worker thread calls these. The library stays open for the life of the process.
#include <curl/curl.h>

#include <string>

#include "platform/core/Result.h"

namespace qb {

struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multiWakeup)(CURLM*);
    CURLMcode (*multiCleanup)(CURLM*);
};

// The library by its soname, loaded and initialised once per process; an error ("libcurl.so.4: cannot
// open shared object file...", a missing function, a failed global set-up) when it cannot be had.
Result<const CurlLibrary*> OpenCurlLibrary(const std::string& soname);

}  // namespace qb
