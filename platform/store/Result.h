#pragma once
// Result<T> lives in core so that every layer reads files and reports errors the same way.
#include "platform/core/Result.h"
