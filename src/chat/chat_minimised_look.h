// The look of a chat-family window while it is minimised: the window takes the size of one gump art,
// drawn into a frame of its own, and hides its children until it is restored. A double click on it
// (two presses within the double-click time, then the release, with no drag between) restores it.
#pragma once

#include <cstdint>
#include <vector>

class CGump;

class MinimisedLook {
public:
    // Each draw of the minimised window: the art into frame, the children hidden, and a mark (when
    // not 0) over it at 0,0; only a new art or mark draws again.
    void Shrink(CGump& window, uint32_t art, int32_t frame, uint32_t mark = 0);
    // The window's size and children back; false when it was not shrunk.
    bool Unshrink(CGump& window);
    bool Shrunk() const { return shrunk_; }
    // The window's own size while it is shrunk.
    int32_t NormalWidth() const { return normalWidth_; }
    int32_t NormalHeight() const { return normalHeight_; }

    void Press(bool minimised);
    void Drag() {
        dragStarted_ = true;
        clickState_ = 0;
    }
    // True on the release that completes a double click on the minimised window.
    bool Release(bool minimised);

private:
    bool shrunk_ = false;
    uint32_t shownArt_ = 0;
    uint32_t shownMark_ = 0;
    int32_t normalWidth_ = 0, normalHeight_ = 0;
    std::vector<CGump*> hidden_;
    int32_t clickState_ = 0;
    uint32_t clickTime_ = 0;
    bool dragStarted_ = false;
};
