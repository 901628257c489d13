#pragma once
// The reader of skeleton files (docs/formats/skeleton.md).
#include <memory>
#include <string>

#include "spine/SpineData.h"

namespace spine {

struct spAtlas;

// Reads a whole skeleton file: bones, slots, skins, events and animations. Region and mesh
// attachments take their region from the atlas (a region it lacks is an error); without an atlas
// they have none. Lengths and positions are multiplied by scale. Null, with a message in *error,
// when the text is not a whole valid skeleton: nothing is ever half read.
std::shared_ptr<spSkeletonData> readSkeletonJson(const std::string& text, const spAtlas* atlas, float scale,
                                                 std::string* error);

}  // namespace spine
