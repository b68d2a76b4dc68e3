// A figure picture as the rules see it: an opaque, shared, immutable handle.
#pragma once

#include <memory>

namespace vz {

// The platform layer derives the real picture from this; the rules only copy
// handles around, so cells and reference pictures share one object.
class ImageData {
public:
    virtual ~ImageData() = default;
};

using Image = std::shared_ptr<const ImageData>;

} // namespace vz
