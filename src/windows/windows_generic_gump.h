// The server-described gump: a window whose content the server lays out in a small language of
// brace-enclosed commands (pictures, frames, texts, buttons, switches, text entries, HTML boxes),
// with pages that buttons switch, groups with pages of their own, and one reply (0xB1) that says
// which button closed it, which switches are on and what was typed.
#pragma once

#include "gump/gump.h"
#include "render/render_font_manager.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CHTMLBox;
class MessageBuffer;

// --- the layout language -----------------------------------------------------------------------

// Bounds on what a server may ask for: the gump builds at most this many elements (the rest of the
// layout is dropped with a report), and no element reaches beyond this many pixels from the
// gump's corner, so a hostile layout can neither exhaust memory nor stall a frame.
constexpr size_t kGenericGumpMaxElements = 512;
constexpr int32_t kGenericGumpMaxExtent = 4096;
// A command is cut to this many characters.
constexpr size_t kGenericGumpMaxCommand = 1023;
// A text entry holds at most this many characters, and sends no more.
constexpr size_t kGenericGumpMaxEntry = 239;

enum class GenericCommand : uint8_t {
    Page,
    NoDispose,
    NoMove,
    NoClose,
    Group,
    GumpPic,
    TilePic,
    ResizePic,
    Text,
    CroppedText,
    TextEntry,
    Radio,
    Button,
    CheckBox,
    HtmlGump,
    XmfHtmlGump,
};

// One command with its numbers, as many as its keyword takes.
struct GenericLayoutCommand {
    GenericCommand command = GenericCommand::Page;
    std::vector<int32_t> values;
};

// The commands of a layout in order. Unknown keywords are skipped; a command with too few numbers,
// a number that is no 32-bit integer, or anything past the element bound is dropped with a report.
std::vector<GenericLayoutCommand> ParseGenericGumpLayout(std::string_view layout);

// --- the elements ------------------------------------------------------------------------------

class GenericGump;

enum class GenericElementType : uint8_t {
    Group = 0,
    GumpPic = 1,
    TilePic = 2,
    ResizePic = 3,
    Text = 4,
    Button = 5,
    CheckBox = 6,
    Radio = 7,
    TextEntry = 8,
    CroppedText = 9,
    Html = 10,
};

class GenericGumpElement {
public:
    explicit GenericGumpElement(GenericElementType kind) : type(kind) {}
    virtual ~GenericGumpElement() = default;
    GenericGumpElement(const GenericGumpElement&) = delete;
    GenericGumpElement& operator=(const GenericGumpElement&) = delete;

    // Into the gump's frame, then the children on the group page.
    virtual void Render(GenericGump& gump);
    // The deepest visible element at (x, y), or null.
    virtual GenericGumpElement* HitTest(int32_t x, int32_t y);
    virtual void OnMouseMove(int32_t x, int32_t y, GenericGump& gump);
    // False: stop, the gump is gone.
    virtual bool OnPress(int32_t x, int32_t y, GenericGump& gump);
    virtual bool OnRelease(int32_t x, int32_t y, GenericGump& gump);

    bool Inside(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // Shown on the page (0: every page).
    bool OnPage(int32_t shownPage) const { return page == 0 || page == shownPage; }

    GenericGumpElement* parentGroup = nullptr;
    std::vector<std::unique_ptr<GenericGumpElement>> children;
    int32_t page = 0;
    int32_t groupPage = 1;
    int32_t groupId = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t art = 0;
    int32_t secondArt = 0;
    GenericElementType type;
    std::u16string text;
    // Bit 0: reply and close; bit 1: switch page.
    uint32_t buttonFlags = 0;
    int32_t id = 0;
    int32_t parameter = 0;
    bool state = false;
};

class GenericGumpHtmlElement : public GenericGumpElement {
public:
    GenericGumpHtmlElement() : GenericGumpElement(GenericElementType::Html) {}
    ~GenericGumpHtmlElement() override;

    void Render(GenericGump&) override {}
    GenericGumpElement* HitTest(int32_t x, int32_t y) override;
    void OnMouseMove(int32_t x, int32_t y, GenericGump& gump) override;
    bool OnPress(int32_t x, int32_t y, GenericGump& gump) override;
    bool OnRelease(int32_t x, int32_t y, GenericGump& gump) override;

    // A child gump of the server gump; the gump manager deletes it with the gump.
    CHTMLBox* box = nullptr;
};

// --- the gump ----------------------------------------------------------------------------------

// What a reply carries, in tree order.
struct GenericGumpReply {
    uint32_t serial = 0;
    uint32_t typeId = 0;
    uint32_t button = 0;
    std::vector<uint32_t> switches;
    struct Entry {
        uint16_t id = 0;
        std::u16string text;
    };
    std::vector<Entry> texts;
};
// 0xB1; each text cut to kGenericGumpMaxEntry characters.
void BuildGenericGumpReply(MessageBuffer& buffer, const GenericGumpReply& reply);

class GenericGump : public CGump {
public:
    // Parses the layout, builds the elements, renders the page and adds itself on top. The lines
    // are copied.
    GenericGump(int32_t x, int32_t y, std::string_view layout, std::span<const std::u16string> lines,
                uint32_t serial, uint32_t typeId);
    ~GenericGump() override;

    // 0xB1 on the main connection; nothing for serial 0 or without a connection.
    void SendReply(uint32_t button);
    // The server closed gumps of that type with that button: a gump of the type replies and goes.
    void CloseByServer(uint32_t type, uint32_t button);
    void Rebuild();
    // The keyboard focus went elsewhere: a text entry stops editing.
    void LoseFocus();
    // The reply as it would be sent now.
    GenericGumpReply Reply(uint32_t button) const;

    // Null for group 0 and for an id not in the tree.
    GenericGumpElement* FindGroup(int32_t id) const;
    // Each appends to the group's children (the root list for group 0); nothing for a group that
    // is not there. The element, or null.
    GenericGumpElement* AddGumpPic(int32_t x, int32_t y, int32_t art, int32_t page, int32_t group);
    GenericGumpElement* AddTilePic(int32_t x, int32_t y, int32_t graphic, int32_t page, int32_t group);
    GenericGumpElement* AddResizePic(int32_t x, int32_t y, int32_t art, int32_t width, int32_t height,
                                     int32_t page, int32_t group);
    GenericGumpElement* AddText(int32_t x, int32_t y, int32_t hue, const std::u16string& text, int32_t page,
                                int32_t group);
    GenericGumpElement* AddCroppedText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                                       const std::u16string& text, int32_t page, int32_t group);
    GenericGumpElement* AddTextEntry(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                                     int32_t id, const std::u16string& text, int32_t page, int32_t group);
    GenericGumpElement* AddButton(int32_t x, int32_t y, int32_t upArt, int32_t downArt, int32_t reply,
                                  int32_t targetPage, int32_t id, int32_t page, int32_t group);
    GenericGumpElement* AddCheckBox(int32_t x, int32_t y, int32_t offArt, int32_t onArt, int32_t on,
                                    int32_t id, int32_t page, int32_t group);
    GenericGumpElement* AddRadio(int32_t x, int32_t y, int32_t offArt, int32_t onArt, int32_t on, int32_t id,
                                 int32_t page, int32_t group);
    GenericGumpElement* AddHtml(int32_t x, int32_t y, int32_t width, int32_t height,
                                const std::u16string& text, int32_t background, int32_t scrollBar,
                                int32_t page, int32_t group);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override {}
    void OnChar(int32_t key) override;
    bool IsGenericGump() const override { return true; }
    bool IsDisposable() const override { return disposable; }

    // The frame the elements render into, as wide as the pitch.
    BitmapBuf Canvas();

    uint32_t serial = 0;
    // Sent back in the reply and compared by the close request.
    uint32_t typeId = 0;
    int32_t currentPage = 1;
    bool buttonDown = false;
    bool movable = true;
    bool disposable = true;
    bool closable = true;
    std::vector<std::unique_ptr<GenericGumpElement>> elements;
    GenericGumpElement* pressed = nullptr;
    GenericGumpElement* focused = nullptr;

private:
    GenericGumpElement* attach(std::unique_ptr<GenericGumpElement> element, int32_t page, int32_t group);
    void build(std::span<const GenericLayoutCommand> commands, std::span<const std::u16string> lines);
};
