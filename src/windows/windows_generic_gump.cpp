// The server gump: its elements built from the layout, drawn into one frame that is re-rendered
// whole, its pages and groups, its mouse and keys, and its reply.
#include "windows/windows_generic_gump.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/report_log.h"
#include "core/wide_string.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_html_box.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "render/render_art.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"
#include "render/render_sprites.h"
#include "render/render_text.h"
#include "world/world_defs.h"

#include <algorithm>
#include <vector>

namespace {

using Type = GenericElementType;

// Turns a layout into a tree of elements: build reads the parsed commands, attach puts each
// element into the gump's own list or a group's children, and Rebuild sizes the frame and draws
// what the current pages show. Mouse events find elements through HitTest, and OnPress and
// OnRelease change their state or the page and call Rebuild again. pressed and focused merely
// point into the tree, which owns the elements. A reply is collected from the whole tree. A button
// that replies deletes the gump, so after a false from OnRelease the caller must return without
// touching it.
constexpr uint8_t kReplyId = 0xB1;
constexpr uint32_t kReplyAndClose = 0x1;
constexpr uint32_t kSwitchPage = 0x2;
constexpr int32_t kTextColourIndex = 30;
constexpr uint16_t kOutlineColour = 1;
constexpr size_t kMaxLocalisedText = 1023;
constexpr int32_t kKeyEscape = 27, kKeyEnter = 13, kKeyTab = 9, kKeyBackspace = 8;
constexpr int32_t kFirstNavigationKey = 0xE023, kLastNavigationKey = 0xE028, kKeyDelete = 0xE02E;
// The box styles by background and scroll bar.
constexpr uint32_t kHtmlWithBoth = 0x2002, kHtmlBarOnly = 0x2082, kHtmlBackgroundOnly = 0x2006,
                   kHtmlNeither = 0x2086;
constexpr int32_t kHtmlDarkText = 1, kHtmlLightText = 0x7BDE;

bool isSwitch(Type t) {
    return t == Type::CheckBox || t == Type::Radio;
}
// A box side given by the server, with the text's margin; -1 (refused later) outside the bounds.
int32_t boxSide(int32_t side) {
    // A side of 100 gives 102, one pixel of margin at each edge. The range is checked before the
    // addition, so a huge value from the server cannot overflow.
    return side >= 0 && side <= kGenericGumpMaxExtent ? side + 2 : -1;
}

// Out of the element's reach or of the bounds a server may ask for.
bool placeFits(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Positions may be negative, since drawing clips them, but sizes may not. With both bounded,
    // the sum x + width stays within twice the limit when the frame is measured.
    const auto within = [](int32_t v) { return v >= -kGenericGumpMaxExtent && v <= kGenericGumpMaxExtent; };
    return within(x) && within(y) && width >= 0 && height >= 0 && width <= kGenericGumpMaxExtent &&
           height <= kGenericGumpMaxExtent;
}

// The non-zero pixels of a scratch picture into the canvas at (x, y), clipped.
void copyOpaque(const std::vector<uint16_t>& scratch, int32_t width, int32_t height, const BitmapBuf& canvas,
                int32_t x, int32_t y, bool convert) {
    for (int32_t row = 0; row < height; ++row) {
        const int32_t ty = y + row;
        // Clipping is done for each row and pixel, so an element may lie partly outside: at x = -3
        // its first three columns are dropped and the rest is drawn.
        if (ty < 0 || ty >= canvas.height) continue;
        for (int32_t col = 0; col < width; ++col) {
            const int32_t tx = x + col;
            const uint16_t p = scratch[static_cast<size_t>(row) * static_cast<size_t>(width) + col];
            // A pixel of 0 is skipped, which leaves what earlier elements drew showing through.
            if (p == 0 || tx < 0 || tx >= canvas.width) continue;
            canvas.pixels[static_cast<size_t>(ty) * canvas.width + tx] =
                convert && g_ConfigOptions.use565 ? pixel::to565(p) : p;
        }
    }
}

// The graphic and hue a tile picture draws, after the art definition table.
uint16_t tileGraphic(int32_t graphic, int32_t* hue) {
    // Just the low 16 bits of the server's number count: 0x10005 becomes 5.
    uint16_t shown = static_cast<uint16_t>(graphic);
    *hue = 0;
    const DefTable* defs = DefManager::Table(kDefArt);
    // The table holds static art with kStaticArtBase added, both in its keys and in its answers,
    // so the base is added for the lookup and taken off the result. Without an entry the graphic
    // stays as it is and the hue is 0.
    const uint16_t key = static_cast<uint16_t>(shown + kStaticArtBase);
    if (defs != nullptr && defs->Contains(key)) {
        shown = static_cast<uint16_t>(defs->Lookup(key, 0) - kStaticArtBase);
        *hue = defs->GetValue(key);
    }
    return shown;
}

std::u16string shownText(const GenericGumpElement& e) {
    // For a text entry, state means that it has the focus; the underscore marks the typing place
    // and is not part of the stored text.
    if (e.type == Type::TextEntry && e.state) return e.text + u'_';
    if (e.type != Type::CroppedText || UnicodeGetStringWidth(e.text.c_str()) <= e.width) return e.text;
    const int32_t dots = UnicodeGetStringWidth(u"...");
    size_t n = 0;
    // Finds the longest start that leaves room for the dots, then gives up one more character.
    // With width 60, dots of 12 and characters of 8, five fit because 40 + 12 < 60, six do not,
    // and four are shown before the dots. If none fits, the dots stand alone.
    while (n < e.text.size() &&
           UnicodeGetStringWidthN(static_cast<int>(n + 1), e.text.c_str()) + dots < e.width)
        ++n;
    return e.text.substr(0, n > 0 ? n - 1 : 0) + u"...";
}

void renderText(const GenericGumpElement& e, const BitmapBuf& canvas) {
    if (e.width <= 0 || e.height <= 0) return;
    // Text and outline are made in a scratch picture of the element's size, so neither can run
    // past the element's box, and the outline is worked out from this text alone.
    std::vector<uint16_t> scratch(static_cast<size_t>(e.width) * static_cast<size_t>(e.height), 0);
    const std::u16string text = shownText(e);
    // For texts the art field holds the hue, which picks the row the colour is taken from.
    const uint16_t colour = HueManager::HueRow(e.art)[kTextColourIndex];
    // Starting at (1, 1) leaves a pixel for the outline at the top and left, part of the 2 added
    // to the sizes of texts.
    UnicodeDrawString(scratch.data(), e.width, text.c_str(), 1, 1, colour, {0, 0, e.width, e.height});
    DrawTextOutline(scratch.data(), e.width, e.height, kOutlineColour);
    copyOpaque(scratch, e.width, e.height, canvas, e.x, e.y, true);
}

void renderTile(const GenericGumpElement& e, const BitmapBuf& canvas) {
    if (e.width <= 0 || e.height <= 0) return;
    int32_t hue = 0;
    const uint16_t graphic = tileGraphic(e.art, &hue);
    std::vector<uint16_t> scratch(static_cast<size_t>(e.width) * static_cast<size_t>(e.height), 0);
    SetDrawTarget(scratch.data(), e.width);
    // The hue row is a global that the hued span drawing uses, so it must be set before the sprite
    // is drawn. A hue of 0 takes the plain copy instead.
    if (hue != 0) g_CurrentHueRow = hue;
    DrawRleSprite(hue != 0 ? SpanHue : SpanCopy, GetArtGraphic(uint32_t{graphic} + kStaticArtBase),
                  {0, 0, e.width, e.height}, 0, 0);
    ResetSpanState();
    copyOpaque(scratch, e.width, e.height, canvas, e.x, e.y, true);
}

void renderResize(const GenericGumpElement& e, const BitmapBuf& canvas) {
    if (e.width <= 0 || e.height <= 0) return;
    std::vector<uint16_t> scratch(static_cast<size_t>(e.width) * static_cast<size_t>(e.height), 0);
    const BitmapBuf box{static_cast<uint16_t>(e.width), static_cast<uint16_t>(e.height), scratch};
    // The box is built in scratch and copied afterwards, so that its empty pixels do not wipe out
    // elements drawn earlier.
    FillFrameWithGumpArtBox(static_cast<uint32_t>(e.art), box, true);
    copyOpaque(scratch, e.width, e.height, canvas, e.x, e.y, false);
}

// The elements a frame shows grow it: the bounding box from (0, 0) of those on visible pages.
void growToVisible(const std::vector<std::unique_ptr<GenericGumpElement>>& list, int32_t shownPage,
                   int32_t* right, int32_t* bottom) {
    for (const auto& e : list) {
        // Skipping a hidden group also skips its children, so they do not enlarge the frame.
        if (!e->OnPage(shownPage)) continue;
        if (e->type == Type::Group) {
            // Inside a group the group's own page decides what is visible. The children's
            // coordinates are the gump's, not relative to the group.
            growToVisible(e->children, e->groupPage, right, bottom);
        } else if (e->type != Type::Html) {
            *right = std::max(*right, e->x + e->width);
            *bottom = std::max(*bottom, e->y + e->height);
        }
    }
}

// HTML boxes shown or hidden with their pages, the rest rendered where visible.
void renderList(const std::vector<std::unique_ptr<GenericGumpElement>>& list, int32_t shownPage,
                GenericGump& gump) {
    // List order is drawing order, so later elements cover earlier ones.
    for (const auto& e : list) {
        // An HTML element is shown by a gump of its own rather than drawn into the frame, so it
        // must be told when its page is hidden as well as when it is shown.
        if (e->type == Type::Html) {
            if (auto* box = static_cast<GenericGumpHtmlElement&>(*e).box)
                box->SetVisible(e->OnPage(shownPage));
        } else if (e->OnPage(shownPage)) {
            e->Render(gump);
        } else if (e->type == Type::Group) {
            // A hidden group hides its boxes too.
            renderList(e->children, -1, gump);
        }
    }
}

void collect(const std::vector<std::unique_ptr<GenericGumpElement>>& list, GenericGumpReply& reply) {
    for (const auto& e : list) {
        // No page is tested here, so switches that are on and texts typed on hidden pages are part
        // of the reply too.
        collect(e->children, reply);
        if (isSwitch(e->type) && e->state) reply.switches.push_back(static_cast<uint32_t>(e->id));
        if (e->type == Type::TextEntry)
            reply.texts.push_back({static_cast<uint16_t>(e->id), e->text.substr(0, kGenericGumpMaxEntry)});
    }
}

GenericGumpElement* findGroup(const std::vector<std::unique_ptr<GenericGumpElement>>& list, int32_t id) {
    for (const auto& e : list) {
        // With duplicate ids the first match in depth-first order wins, so elements meant for a
        // later group of the same id land in the first one.
        if (e->type == Type::Group && e->groupId == id) return e.get();
        if (GenericGumpElement* found = findGroup(e->children, id)) return found;
    }
    return nullptr;
}

std::u16string lineAt(std::span<const std::u16string> lines, int32_t index) {
    // A wrong index from the server costs the text and not the element, which is still made with
    // an empty string.
    if (index >= 0 && static_cast<size_t>(index) < lines.size()) return lines[static_cast<size_t>(index)];
    VHReport::warning("GenericGump::GenericGump: text index %d outside the %zu lines; an empty text.", index,
                      lines.size());
    return {};
}

// Installed as the focus commit hook by the constructor; it must be given a GenericGump, as the
// cast is unchecked.
void commitGenericGump(CGump* gump) {
    static_cast<GenericGump*>(gump)->LoseFocus();
}

} // namespace

// --- the reply -----------------------------------------------------------------------------------

void BuildGenericGumpReply(MessageBuffer& buffer, const GenericGumpReply& reply) {
    Packet::Begin(buffer, kReplyId);
    Packet::WriteLong(buffer, reply.serial);
    Packet::WriteLong(buffer, reply.typeId);
    Packet::WriteLong(buffer, reply.button);
    // Each list is preceded by its count, which is written even when it is 0. Switch ids take 32
    // bits, while text ids take 16.
    Packet::WriteLong(buffer, static_cast<uint32_t>(reply.switches.size()));
    for (const uint32_t id : reply.switches) Packet::WriteLong(buffer, id);
    Packet::WriteLong(buffer, static_cast<uint32_t>(reply.texts.size()));
    for (const GenericGumpReply::Entry& entry : reply.texts) {
        // The limit is applied here as well, so the length written below matches the units that
        // follow for any reply passed in. That length counts UTF-16 units, not bytes.
        const std::u16string_view text = std::u16string_view(entry.text).substr(0, kGenericGumpMaxEntry);
        Packet::WriteShort(buffer, entry.id);
        Packet::WriteShort(buffer, static_cast<uint16_t>(text.size()));
        for (const char16_t unit : text) Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
    }
}

// --- the elements --------------------------------------------------------------------------------

void GenericGumpElement::Render(GenericGump& gump) {
    // The canvas is fetched on each call, because Rebuild allocates the frame again.
    const BitmapBuf canvas = gump.Canvas();
    if (!canvas.pixels.empty()) {
        switch (type) {
        case Type::GumpPic:
        case Type::Button:
        case Type::CheckBox:
        case Type::Radio:
            // state picks the second picture: a button held down, or a switch that is on.
            GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(state ? secondArt : art), x, y,
                          canvas.pixels.data(), canvas.width, canvas.height);
            break;
        case Type::TilePic:
            renderTile(*this, canvas);
            break;
        case Type::ResizePic:
            renderResize(*this, canvas);
            break;
        case Type::Text:
        case Type::CroppedText:
        case Type::TextEntry:
            renderText(*this, canvas);
            break;
        case Type::Group:
        case Type::Html:
            break;
        }
    }
    // Runs even without a canvas, so HTML boxes inside groups are still shown or hidden. For an
    // element without children it does nothing.
    renderList(children, groupPage, gump);
}

GenericGumpElement* GenericGumpElement::HitTest(int32_t px, int32_t py) {
    GenericGumpElement* hit = nullptr;
    for (const auto& child : children) {
        if (!child->OnPage(groupPage)) continue;
        // The last child that is hit wins, as it is the one drawn on top.
        if (GenericGumpElement* h = child->HitTest(px, py)) hit = h;
    }
    if (hit != nullptr) return hit;
    // A group has no area of its own: a point that misses its children misses the group.
    return type != Type::Group && Inside(px, py) ? this : nullptr;
}

void GenericGumpElement::OnMouseMove(int32_t, int32_t, GenericGump&) {}

bool GenericGumpElement::OnPress(int32_t, int32_t, GenericGump& gump) {
    switch (type) {
    case Type::Button:
        // The button shows its down picture until OnRelease clears the state. Switches wait for
        // the release before they change.
        state = true;
        gump.pressed = this;
        gump.Rebuild();
        break;
    case Type::CheckBox:
    case Type::Radio:
        gump.pressed = this;
        break;
    case Type::TextEntry:
        // The old focus is dropped before focused is set, so that LoseFocus can take the
        // underscore off the previous entry and does not clear the new one.
        CGumpManager::KillFocus();
        CGumpManager::SetFocus(&gump);
        state = true;
        gump.focused = this;
        gump.Rebuild();
        break;
    default:
        break;
    }
    return true;
}

bool GenericGumpElement::OnRelease(int32_t px, int32_t py, GenericGump& gump) {
    gump.pressed = nullptr;
    // A release away from the element cancels the press: the button comes up without acting, and a
    // switch keeps its state.
    const bool inside = Inside(px, py);
    if (type == Type::Button) {
        if (inside && (buttonFlags & kReplyAndClose) != 0) {
            gump.SendReply(static_cast<uint32_t>(id));
            // The gump owns this element, so neither may be used after the delete; the false
            // passes that on to the caller. A button with both flags ends here and switches no
            // page.
            delete &gump;
            return false;
        }
        if (inside && (buttonFlags & kSwitchPage) != 0) {
            // A button inside a group turns the group's page and leaves the gump's own page alone.
            if (parentGroup != nullptr)
                parentGroup->groupPage = parameter;
            else
                gump.currentPage = parameter;
        }
        state = false;
        gump.Rebuild();
    } else if (type == Type::CheckBox && inside) {
        state = !state;
        gump.Rebuild();
    } else if (type == Type::Radio && inside && !state) {
        // Clears the radios in the same list whatever page they are on, so one group has one
        // choice across its pages. Pressing the radio that is already on changes nothing.
        for (const auto& sibling : parentGroup != nullptr ? parentGroup->children : gump.elements) {
            if (sibling->type == Type::Radio) sibling->state = false;
        }
        state = true;
        gump.Rebuild();
    }
    return true;
}

GenericGumpHtmlElement::~GenericGumpHtmlElement() = default;

GenericGumpElement* GenericGumpHtmlElement::HitTest(int32_t px, int32_t py) {
    // Until AddHtml has made the box, the element cannot be hit.
    return box != nullptr && Inside(px, py) ? this : nullptr;
}

void GenericGumpHtmlElement::OnMouseMove(int32_t px, int32_t py, GenericGump&) {
    // The point arrives in the gump's coordinates and the box wants its own: x 120 with the box at
    // 100 becomes 20.
    if (box != nullptr) box->HandleMouseMove(px - box->x, py - box->y);
}

bool GenericGumpHtmlElement::OnPress(int32_t px, int32_t py, GenericGump&) {
    if (box != nullptr) box->HandleLButtonDown(px - box->x, py - box->y);
    return true;
}

bool GenericGumpHtmlElement::OnRelease(int32_t px, int32_t py, GenericGump& gump) {
    gump.pressed = nullptr;
    if (box != nullptr) box->HandleLButtonUp(px - box->x, py - box->y);
    return true;
}

// --- the gump ------------------------------------------------------------------------------------

GenericGump::GenericGump(int32_t x_, int32_t y_, std::string_view layout,
                         std::span<const std::u16string> lines, uint32_t serial_, uint32_t typeId_)
    : CGump(x_, y_, 0, nullptr, 1, 1, 1), serial(serial_), typeId(typeId_) {
    debugName = "generic gump";
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::GenericGump, commitGenericGump);
    CGumpManager::AddGump(this, nullptr, 0);
    const std::vector<GenericLayoutCommand> commands = ParseGenericGumpLayout(layout);
    // The elements must be in place before Rebuild, which measures the frame by them.
    build(commands, lines);
    Rebuild();
}

GenericGump::~GenericGump() {
    // Cleared first, so that a LoseFocus set off by KillFocus finds no entry and does not rebuild
    // a gump that is being destroyed.
    pressed = focused = nullptr;
    if (CGumpManager::GetFocusGump() == this) CGumpManager::KillFocus();
}

BitmapBuf GenericGump::Canvas() {
    return GumpCurrentFrameBitmap(this);
}

void GenericGump::build(std::span<const GenericLayoutCommand> commands,
                        std::span<const std::u16string> lines) {
    // The current page and group hold for the elements that follow, until another command changes
    // them. Values are read by index without a check, so ParseGenericGumpLayout must deliver the
    // full number for each command.
    int32_t page = 0;
    int32_t group = 0;
    for (const GenericLayoutCommand& c : commands) {
        const std::vector<int32_t>& v = c.values;
        switch (c.command) {
        case GenericCommand::Page:
            page = v[0];
            break;
        case GenericCommand::NoDispose:
            disposable = false;
            break;
        case GenericCommand::NoMove:
            movable = false;
            break;
        case GenericCommand::NoClose:
            closable = false;
            break;
        case GenericCommand::Group: {
            // A group is attached inside the one before it: group 1 followed by group 2 nests 2 in
            // 1, while a group 0 between them puts both at the top level.
            const int32_t previous = group;
            group = v[0];
            if (group == 0) break;
            auto element = std::make_unique<GenericGumpElement>(Type::Group);
            element->groupId = group;
            attach(std::move(element), page, previous);
            break;
        }
        case GenericCommand::GumpPic:
            AddGumpPic(v[0], v[1], v[2], page, group);
            break;
        case GenericCommand::TilePic:
            AddTilePic(v[0], v[1], v[2], page, group);
            break;
        case GenericCommand::ResizePic:
            AddResizePic(v[0], v[1], v[2], v[3], v[4], page, group);
            break;
        case GenericCommand::Text:
            AddText(v[0], v[1], v[2], lineAt(lines, v[3]), page, group);
            break;
        case GenericCommand::CroppedText:
            AddCroppedText(v[0], v[1], v[2], v[3], v[4], lineAt(lines, v[5]), page, group);
            break;
        case GenericCommand::TextEntry:
            AddTextEntry(v[0], v[1], v[2], v[3], v[4], v[5], lineAt(lines, v[6]), page, group);
            break;
        case GenericCommand::Radio:
            AddRadio(v[0], v[1], v[2], v[3], v[4], v[5], page, group);
            break;
        case GenericCommand::CheckBox:
            AddCheckBox(v[0], v[1], v[2], v[3], v[4], v[5], page, group);
            break;
        case GenericCommand::Button:
            AddButton(v[0], v[1], v[2], v[3], v[4], v[5], v[6], page, group);
            break;
        case GenericCommand::HtmlGump:
            AddHtml(v[0], v[1], v[2], v[3], lineAt(lines, v[4]), v[5], v[6], page, group);
            break;
        case GenericCommand::XmfHtmlGump: {
            WideString text;
            LanguageManager::GetString(text, v[4]);
            // A null string gives an empty box. Long texts are cut at kMaxLocalisedText units.
            std::u16string shown = text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
            if (shown.size() > kMaxLocalisedText) shown.resize(kMaxLocalisedText);
            AddHtml(v[0], v[1], v[2], v[3], shown, v[5], v[6], page, group);
            break;
        }
        }
    }
}

GenericGumpElement* GenericGump::FindGroup(int32_t id) const {
    return id == 0 ? nullptr : findGroup(elements, id);
}

// Takes ownership of the element. A refused one is freed on return and nullptr comes back, so a
// caller must check the result before using it.
GenericGumpElement* GenericGump::attach(std::unique_ptr<GenericGumpElement> element, int32_t page_,
                                        int32_t group) {
    if (!placeFits(element->x, element->y, element->width, element->height)) {
        VHReport::warning("GenericGump: an element at (%d, %d) of %d x %d lies beyond the gump's bounds; "
                          "skipped.",
                          element->x, element->y, element->width, element->height);
        return nullptr;
    }
    GenericGumpElement* parentGroup = nullptr;
    // An element that names an unknown group is dropped, not moved to the top level. This also
    // happens to the content of a group that was itself refused.
    if (group != 0 && (parentGroup = FindGroup(group)) == nullptr) return nullptr;
    element->page = page_;
    // A group keeps its own id, while other elements record the id of the group they are in;
    // findGroup therefore checks the type as well.
    element->groupId = element->type == Type::Group ? element->groupId : group;
    element->parentGroup = parentGroup;
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid as the
    // list grows, because the list holds pointers and not the elements.
    GenericGumpElement* added = element.get();
    (parentGroup != nullptr ? parentGroup->children : elements).push_back(std::move(element));
    return added;
}

namespace {

// art is more than a gump picture: texts pass their hue in it and tile pictures their graphic.
std::unique_ptr<GenericGumpElement> makeElement(Type type, int32_t x, int32_t y, int32_t art,
                                                int32_t secondArt) {
    auto e = std::make_unique<GenericGumpElement>(type);
    e->x = x;
    e->y = y;
    e->art = art;
    e->secondArt = secondArt;
    return e;
}

void sizeByGumpArt(GenericGumpElement& e) {
    // Only the first picture is measured, so a second one of another size is still hit and framed
    // by the size of the first.
    GumpArt::GetSize(static_cast<uint32_t>(e.art), &e.width, &e.height);
}

} // namespace

GenericGumpElement* GenericGump::AddGumpPic(int32_t x_, int32_t y_, int32_t art, int32_t page_,
                                            int32_t group) {
    auto e = makeElement(Type::GumpPic, x_, y_, art, art);
    sizeByGumpArt(*e);
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddTilePic(int32_t x_, int32_t y_, int32_t graphic, int32_t page_,
                                            int32_t group) {
    auto e = makeElement(Type::TilePic, x_, y_, graphic, 0);
    int32_t hue = 0;
    // Measures the picture after the definition table, the same one that renderTile will draw, so
    // that the scratch size there fits it.
    const StaticArtImage image =
        DecodeStaticArt(GetArtGraphic(uint32_t{tileGraphic(graphic, &hue)} + kStaticArtBase));
    e->width = image.width;
    e->height = image.height;
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddResizePic(int32_t x_, int32_t y_, int32_t art, int32_t w, int32_t h,
                                              int32_t page_, int32_t group) {
    auto e = makeElement(Type::ResizePic, x_, y_, art, art);
    e->width = w;
    e->height = h;
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddText(int32_t x_, int32_t y_, int32_t hue, const std::u16string& text,
                                         int32_t page_, int32_t group) {
    auto e = makeElement(Type::Text, x_, y_, hue, 0);
    e->text = text;
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(e->text.c_str(), &w, &h, &baseline);
    // Capping the size cuts an overlong text off at the edge, where attach would otherwise refuse
    // the whole element.
    e->width = std::min(w + 2, kGenericGumpMaxExtent);
    e->height = std::min(h + 2, kGenericGumpMaxExtent);
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddCroppedText(int32_t x_, int32_t y_, int32_t w, int32_t h, int32_t hue,
                                                const std::u16string& text, int32_t page_, int32_t group) {
    auto e = makeElement(Type::CroppedText, x_, y_, hue, 0);
    e->text = text;
    e->width = boxSide(w);
    e->height = boxSide(h);
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddTextEntry(int32_t x_, int32_t y_, int32_t w, int32_t h, int32_t hue,
                                              int32_t id, const std::u16string& text, int32_t page_,
                                              int32_t group) {
    auto e = makeElement(Type::TextEntry, x_, y_, hue, 0);
    // Cut to the same limit that OnChar and the reply use, so a long starting text cannot exceed
    // it.
    e->text = text.substr(0, kGenericGumpMaxEntry);
    e->id = id;
    e->width = boxSide(w);
    e->height = boxSide(h);
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddButton(int32_t x_, int32_t y_, int32_t upArt, int32_t downArt,
                                           int32_t reply, int32_t targetPage, int32_t id, int32_t page_,
                                           int32_t group) {
    auto e = makeElement(Type::Button, x_, y_, upArt, downArt);
    sizeByGumpArt(*e);
    // Any non-zero value sets its flag, so a button can have both, either or neither.
    e->buttonFlags = (reply != 0 ? kReplyAndClose : 0) | (targetPage != 0 ? kSwitchPage : 0);
    e->parameter = targetPage;
    e->id = id;
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddCheckBox(int32_t x_, int32_t y_, int32_t offArt, int32_t onArt,
                                             int32_t on, int32_t id, int32_t page_, int32_t group) {
    auto e = makeElement(Type::CheckBox, x_, y_, offArt, onArt);
    sizeByGumpArt(*e);
    e->parameter = on;
    e->state = on != 0;
    e->id = id;
    return attach(std::move(e), page_, group);
}

GenericGumpElement* GenericGump::AddRadio(int32_t x_, int32_t y_, int32_t offArt, int32_t onArt, int32_t on,
                                          int32_t id, int32_t page_, int32_t group) {
    GenericGumpElement* e = AddCheckBox(x_, y_, offArt, onArt, on, id, page_, group);
    // The type is changed after attaching, which is possible because attach treats switches alike.
    // Several radios sent as on all stay on until one that is off is chosen.
    if (e != nullptr) e->type = Type::Radio;
    return e;
}

GenericGumpElement* GenericGump::AddHtml(int32_t x_, int32_t y_, int32_t w, int32_t h,
                                         const std::u16string& text, int32_t background, int32_t scrollBar,
                                         int32_t page_, int32_t group) {
    auto e = std::make_unique<GenericGumpHtmlElement>();
    e->x = x_;
    e->y = y_;
    e->width = w;
    e->height = h;
    e->text = text;
    GenericGumpHtmlElement* html = e.get();
    // Attaching comes before the box is made, so a refused element leaves no box behind in the
    // gump.
    if (attach(std::move(e), page_, group) == nullptr) return nullptr;
    const uint32_t style = background != 0 ? (scrollBar != 0 ? kHtmlWithBoth : kHtmlBackgroundOnly)
                                           : (scrollBar != 0 ? kHtmlBarOnly : kHtmlNeither);
    html->box = new CHTMLBox(this, 0, style, 0, true);
    html->box->SetText(html->text.c_str(),
                       scrollBar != 0 && background == 0 ? kHtmlLightText : kHtmlDarkText);
    html->box->SetRect(x_, y_, w, h);
    return html;
}

void GenericGump::Rebuild() {
    // Starting from 1 gives the frame at least one pixel even when no element is visible.
    int32_t right = 1, bottom = 1;
    growToVisible(elements, currentPage, &right, &bottom);
    width = std::clamp(right, 1, kGenericGumpMaxExtent);
    height = std::clamp(bottom, 1, kGenericGumpMaxExtent);
    // Rounds the row length up to a multiple of 8: a width of 61 gives 68 / 8 = 8, times 8 is 64.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "GenericGump framedata");
    renderList(elements, currentPage, *this);
}

GenericGumpReply GenericGump::Reply(uint32_t button) const {
    GenericGumpReply reply;
    reply.serial = serial;
    reply.typeId = typeId;
    reply.button = button;
    collect(elements, reply);
    return reply;
}

void GenericGump::SendReply(uint32_t button) {
    // A gump without a serial answers nothing, nor does one without a connection. The callers
    // close the gump all the same.
    if (serial == 0 || g_pClientSock == nullptr) return;
    MessageBuffer message;
    BuildGenericGumpReply(message, Reply(button));
    g_pClientSock->Send(message);
}

void GenericGump::CloseByServer(uint32_t type, uint32_t button) {
    // The server names the type, so a gump of another type ignores the call. For a match the reply
    // goes out first, as it is collected from the elements the delete frees.
    if (type != typeId) return;
    SendReply(button);
    delete this;
}

void GenericGump::LoseFocus() {
    if (focused != nullptr && focused->type == Type::TextEntry) {
        // Clearing the state takes the underscore away at the next drawing, hence the Rebuild. The
        // typed text stays in the element for the reply.
        focused->state = false;
        focused = nullptr;
        Rebuild();
    }
    focused = nullptr;
}

bool GenericGump::IsPointInGump(int32_t px, int32_t py) {
    for (const auto& e : elements) {
        // Gaps between the elements are not part of the gump, even where they lie inside its
        // frame.
        if (e->OnPage(currentPage) && e->HitTest(px, py) != nullptr) return true;
    }
    return false;
}

void GenericGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    buttonDown = true;
    pressX = px;
    pressY = py;
    // Each top-level element under the point gets the press, not just the topmost; within a group,
    // HitTest picks one child.
    for (const auto& e : elements) {
        if (!e->OnPage(currentPage)) continue;
        GenericGumpElement* hit = e->HitTest(px, py);
        if (hit != nullptr && !hit->OnPress(px, py, *this)) return;
    }
}

void GenericGump::HandleLButtonUp(int32_t px, int32_t py) {
    buttonDown = false;
    // The hits are taken before any release switches the page, so that an element of the new page
    // under the same point is not released too.
    std::vector<GenericGumpElement*> hits;
    for (const auto& e : elements) {
        if (!e->OnPage(currentPage)) continue;
        // Tested at the place of the press, so a button receives its release even when the pointer
        // has left it and can come up again. OnRelease uses the release point to decide whether it
        // counts.
        if (GenericGumpElement* hit = e->HitTest(pressX, pressY)) hits.push_back(hit);
    }
    for (GenericGumpElement* hit : hits) {
        // After a false the gump is gone, so even releasing the capture through this must be
        // skipped.
        if (!hit->OnRelease(px, py, *this)) return;
    }
    MouseManager::ReleaseCaptureOf(this);
}

void GenericGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    if (!closable) return;
    // Closing with the right button answers as button 0. The reply still carries the switches and
    // texts.
    SendReply(0);
    delete this;
}

void GenericGump::HandleMouseMove(int32_t px, int32_t py) {
    for (const auto& e : elements) {
        if (!e->OnPage(currentPage)) continue;
        if (GenericGumpElement* hit = e->HitTest(px, py)) hit->OnMouseMove(px, py, *this);
    }
}

void GenericGump::HandleMouseDrag(int32_t px, int32_t py) {
    // While a button or switch is held, pressed is set and the gump stays put, so a slight move
    // during a click does not drag it.
    if (movable && buttonDown && pressed == nullptr) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void GenericGump::OnChar(int32_t key) {
    if (focused == nullptr || focused->type != Type::TextEntry) return;
    // Escape and Enter both just leave the field: the text is kept and no reply is sent.
    if (key == kKeyEscape || key == kKeyEnter) {
        CGumpManager::KillFocus();
        return;
    }
    // There is no movable typing place, so Tab and the navigation keys are swallowed.
    if (key == kKeyTab || (key >= kFirstNavigationKey && key <= kLastNavigationKey)) return;
    // For the same reason Delete works like Backspace and takes off the last unit; on an empty
    // text nothing is removed.
    if (key == kKeyBackspace || key == kKeyDelete) {
        if (!focused->text.empty()) focused->text.pop_back();
        Rebuild();
        return;
    }
    // The range is checked before the cast, which would otherwise turn 0x10041 into 0x41 and type
    // a letter. Characters the font cannot draw are refused too.
    if (key <= 0 || key > 0xFFFF || !UnicodeHasGlyph(static_cast<char16_t>(key))) return;
    if (focused->text.size() >= kGenericGumpMaxEntry) return;
    focused->text += static_cast<char16_t>(key);
    Rebuild();
}
