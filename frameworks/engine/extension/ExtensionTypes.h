#pragma once
// The enumerations of the extension layer, in one place. Values cross to scripts as plain numbers;
// the engine checks every number it is handed against these (isKnown...) and ignores the others.
#include <cstdint>

namespace engine {
namespace extension {

// States of a control: one at a time (getState), used as keys of per-state settings.
enum class ControlState : int {
    NORMAL = 1 << 0,
    HIGH_LIGHTED = 1 << 1,
    DISABLED = 1 << 2,
    SELECTED = 1 << 3,
};

// Events of a control, as bits of a mask.
enum class ControlEventType : int {
    TOUCH_DOWN = 1 << 0,
    DRAG_INSIDE = 1 << 1,
    DRAG_OUTSIDE = 1 << 2,
    DRAG_ENTER = 1 << 3,
    DRAG_EXIT = 1 << 4,
    TOUCH_UP_INSIDE = 1 << 5,
    TOUCH_UP_OUTSIDE = 1 << 6,
    TOUCH_CANCEL = 1 << 7,
    VALUE_CHANGED = 1 << 8,
};
constexpr int kControlEventCount = 9;
constexpr int kControlEventMask = (1 << kControlEventCount) - 1;

inline bool isKnownControlState(int state) {
    return state == static_cast<int>(ControlState::NORMAL) || state == static_cast<int>(ControlState::HIGH_LIGHTED) ||
           state == static_cast<int>(ControlState::DISABLED) || state == static_cast<int>(ControlState::SELECTED);
}

// Directions a scroll view scrolls in.
enum class ScrollDirection : int { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
inline bool isKnownScrollDirection(int d) { return d >= -1 && d <= 2; }

// Where a vertical table view puts its first cell.
enum class TableFillOrder : int { TOP_DOWN = 0, BOTTOM_UP = 1 };
inline bool isKnownTableFillOrder(int o) { return o == 0 || o == 1; }

// Where an update stands.
enum class UpdateState : int {
    UNCHECKED = 0,
    PREDOWNLOAD_VERSION,
    DOWNLOADING_VERSION,
    VERSION_LOADED,
    PREDOWNLOAD_MANIFEST,
    DOWNLOADING_MANIFEST,
    MANIFEST_LOADED,
    NEED_UPDATE,
    UPDATING,
    UNZIPPING,
    UP_TO_DATE,
    FAIL_TO_UPDATE,
};

// What an update event reports.
enum class UpdateEventCode : int {
    ERROR_NO_LOCAL_MANIFEST = 0,
    ERROR_DOWNLOAD_MANIFEST,
    ERROR_PARSE_MANIFEST,
    NEW_VERSION_FOUND,
    ALREADY_UP_TO_DATE,
    UPDATE_PROGRESSION,
    ASSET_UPDATED,
    ERROR_UPDATING,
    UPDATE_FINISHED,
    UPDATE_FAILED,
    ERROR_DECOMPRESS,
};

// Download states of a manifest's asset.
enum class AssetDownloadState : int { UNSTARTED = 0, DOWNLOADING, SUCCESSED, UNMARKED };

}  // namespace extension
}  // namespace engine
