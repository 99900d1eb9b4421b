#pragma once
// What layout groups and size fitters ask of an element about its own size, in layout units.
namespace qb {

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight() = 0;
    // Which source wins when an object has several (a LayoutElement's explicit values first).
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace qb
