#pragma once
// The skeletal runtime's enumerations, in one place. Their numbers are what scripts see in the
// snapshots (transform mode, blend mode, attachment and timeline types) and what the skeleton file
// names in words (docs/formats/skeleton.md).
#include <cstdint>

namespace spine {

// How a bone takes its parent's transform.
enum class TransformMode : int {
    Normal = 0,                  // rotation, scale, shear and reflection of the parent
    OnlyTranslation = 1,         // the parent's position only
    NoRotationOrReflection = 2,  // the parent's scale, not its rotation or reflection
    NoScale = 3,                 // the parent's rotation and reflection, not its scale
    NoScaleOrReflection = 4,     // the parent's rotation only
};

enum class BlendMode : int { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

enum class AttachmentType : int { Region = 0, Mesh = 1 };

enum class TimelineType : int {
    Rotate = 0,
    Translate = 1,
    Scale = 2,
    Shear = 3,
    Attachment = 4,
    Color = 5,
    Event = 6,
    DrawOrder = 7,
};

// How a timeline goes from one frame to the next.
enum class CurveType : int { Linear = 0, Stepped = 1, Bezier = 2 };

// The notices of an animation state, in the order of their numbers where they meet on one entry:
// an entry starts, may be interrupted by the next, ends, and is disposed (freed) last.
enum class EventType : int { Start = 0, Interrupt = 1, End = 2, Complete = 3, Dispose = 4, Event = 5 };

// What SkeletonRenderer::drawDebug draws (besides the node's own switches).
enum DebugDraw : uint32_t { DebugBones = 1u << 0, DebugSlots = 1u << 1, DebugMeshes = 1u << 2 };

}  // namespace spine
