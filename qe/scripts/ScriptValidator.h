#pragma once

#include <cstddef>
#include <cstdint>

namespace qe::scripts
{

// Checks a whole script image before any record of it is used in place:
// the magic; every quest, scene, block, item-response and command record
// inside its parent with a size at least its header; quest and scene records
// ending exactly at their recorded sizes; a quest's block count equal to the
// blocks of its scenes; the kinds of a scene back to back in kind order from
// the end of its header; guid lists, argument slots and trees inside their
// block; a leaf's size matching its argument count; container children
// filling their container exactly; trees at most kMaxTreeDepth deep; every
// text a sound fixed string of capacity 88 with its hash stored. On a fault,
// reason (when given) names it. The image must be 4-byte aligned.
bool ValidateScriptImage(const uint8_t* image, size_t size, const char** reason);

} // namespace qe::scripts
