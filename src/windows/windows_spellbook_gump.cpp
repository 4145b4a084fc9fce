// The spellbook window: its pages drawn from the book's contents, page turning by corners, tabs and
// index lines, casting, and spells dragged out as icons.
#include "windows/windows_spellbook_gump.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_spell_names.h"
#include "media/media_sound_manager.h"
#include "net/outgoing.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_spell_icon_gump.h"
#include "world/world_items.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Draws the spellbook as two-page spreads into frame 0 and turns mouse input into page turns,
// casts and dragged-out icons. Spells() reads the book's contents afresh, and a spell's position
// in that list sets its page: pages 1 to 8 are the index, position 0 is page 9. currentPage is the
// left, odd page of the spread, and RedrawPages must follow a change to it. A double click acts on
// release, while a single click waits for Tick to see that no second press came. LastSpellCast,
// shared with the spell icons, decides which spell is marked.
constexpr uint32_t kPreviousCornerArt = 2235;
constexpr uint32_t kNextCornerArt = 2236;
constexpr uint32_t kFirstTabArt = 2225;
constexpr uint32_t kRuleArt = 2101;
constexpr uint32_t kLeftMarkTop = 2221, kLeftMarkLower = 2223;
constexpr uint32_t kRightMarkTop = 2222, kRightMarkLower = 2224;
constexpr std::array<int32_t, 8> kTabX = {58, 93, 130, 164, 227, 260, 297, 332};
constexpr int32_t kTabY = 175;
constexpr int32_t kPreviousX = 50, kNextX = 321, kCornerY = 8;
constexpr std::array<int32_t, 2> kPageX = {62, 225};
// Right edges of the two pages, used both to clip the index lines and to find the page under a
// click.
constexpr std::array<int32_t, 2> kPageRight = {182, 348};
constexpr std::array<int32_t, 2> kIndexX = {106, 269};
constexpr std::array<int32_t, 2> kSpellSpan = {120, 123};
constexpr std::array<int32_t, 2> kNameSpan = {118, 121};
constexpr int32_t kPictureY = 40;
constexpr int32_t kDragDistance = 5;
constexpr int32_t kInkHue = 0, kListHue = 648;

struct TextMetrics {
    int32_t height = 0;
    int32_t baseline = 0;
};

// Measures a sample with a capital and a descending letter, so the height suits whole lines. A
// font that cannot be measured gives zeros.
TextMetrics metricsOf(int font) {
    int width = 0, height = 0, baseline = 0;
    if (!FontManager::CalcInfo(font, "Aq", &width, &height, &baseline)) return {};
    return {height, std::max(baseline, 0)};
}

// The index lines advance by the list font's height; a missing font still gives whole rows.
int32_t listLineHeight() {
    return std::max(metricsOf(9).height, 1);
}

int32_t textWidth(int font, const char* text) {
    int width = 0, height = 0, baseline = 0;
    FontManager::CalcInfo(font, text, &width, &height, &baseline);
    return width;
}

void playPageSound() {
    SoundManager::PlaySoundIfEnabled(kBookPageSound, 0, 0);
}

// Left and top edges belong to the art, right and bottom ones do not: art 20 wide at 50 covers 50
// to 69.
bool inside(int32_t x, int32_t y, int32_t left, int32_t top, uint32_t art) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    return x >= left && x < left + w && y >= top && y < top + h;
}

// Gives the left page of the spread that holds the page: 6 becomes 5, and 5 stays. Page 0 becomes
// -1, which turnTo raises to 1.
int32_t oddPage(int32_t page) {
    return page % 2 == 0 ? page - 1 : page;
}

// Frame 1 holds the folded picture, so the minimized state and the frame change together;
// DoubleClickAction undoes both.
void minimiseBook(CGump* window) {
    window->Minimize();
    window->currentFrame = 1;
}

} // namespace

CSpellbookGump::CSpellbookGump(int32_t x_, int32_t y_, CContainerObj* book_) : CBookGump(x_, y_, book_, 2) {
    debugName = "spellbook gump";
    artId = static_cast<int32_t>(kSpellbookArt);
    GumpArt::GetSize(kSpellbookArt, &width, &height);
    height += 20;
    pitch = (width + 7) / 8 * 8;
    GumpArt::GetSize(kSpellbookMinimizedArt, &minimizedWidth, &minimizedHeight);
    // The folded picture is drawn with the open book's pitch and height, so its size is cut to
    // what those can hold.
    minimizedWidth = std::min(minimizedWidth, pitch);
    minimizedHeight = std::min(minimizedHeight, height);
    AllocateFrame(0, "framedata for CSpellbookGump");
    if (uint16_t* frame = AllocateFrame(1, "framedata for CSpellbookGump"))
        GumpArt::Draw(SpanCopyTrans, kSpellbookMinimizedArt, 0, 0, FramePixels(frame), pitch, height);
    // Only x_ is tested, and then both coordinates are replaced.
    if (x_ == -1) {
        x = (g_GameAreaWidth - width) / 2;
        y = (g_GameAreaHeight - height) / 2;
    }
    // Ties the book to this window, which is how OpenFor finds it again and why the destructor has
    // to untie it.
    if (book_ != nullptr) book_->SetOpenGump(this);
    currentPage = 1;
    const std::vector<int32_t> spells = Spells();
    // Opens at the index of the last spell cast, if this book holds it. With eight spells a
    // circle, spell 30 is in circle 3, whose index is page 4, so the book opens at page 3.
    if (LastSpellCast >= 0 && std::find(spells.begin(), spells.end(), LastSpellCast) != spells.end())
        currentPage = static_cast<uint16_t>(oddPage(LastSpellCast / kSpellsPerCircle + 1));
    // The spine's button folds the book.
    CGumpManager::AddGump(new CButtonGump(3, 100, 21, 118, this, CButtonGump::kPush, 0, minimiseBook, 0),
                          this, 0);
    // Frame 0 has no picture until this call, and currentPage must be settled before it.
    RedrawPages();
    playPageSound();
}

CSpellbookGump::~CSpellbookGump() {
    MouseManager::ReleaseCaptureOf(this);
    // The link is cleared only while it still names this window, so a newer window of the same
    // book keeps its own.
    if (CContainerObj* book_ = container(); book_ != nullptr && book_->GetOpenGump() == this)
        book_->SetOpenGump(nullptr);
}

// The book is held as a plain object, so its kind is checked before the cast; callers must expect
// null.
CContainerObj* CSpellbookGump::container() const {
    return book != nullptr && book->IsContainer() ? static_cast<CContainerObj*>(book) : nullptr;
}

std::vector<int32_t> CSpellbookGump::Spells() const {
    std::vector<int32_t> spells;
    const CContainerObj* const book_ = container();
    if (book_ == nullptr) return spells;
    for (const CDynamicItem* c = book_->GetFirstChild(); c != nullptr; c = c->sibling.next) {
        // An amount of 1 is spell 0. Two items of the same spell give two entries, and so two
        // pages.
        const int32_t spell = static_cast<int32_t>(c->GetAmount()) - 1;
        if (SpellTableRow(spell) != nullptr) spells.push_back(spell);
    }
    return spells;
}

CSpellbookGump* CSpellbookGump::OpenFor(CContainerObj& book_) {
    CGump* const open = book_.GetOpenGump();
    // The stored pointer is checked for validity before its kind is asked. If it is no valid
    // spellbook window, a new one is made, and its constructor takes over the book's link.
    if (open != nullptr && VH_GUMP_VALID(open) && open->IsSpellbookGump()) {
        auto* window = static_cast<CSpellbookGump*>(open);
        window->RedrawPages();
        return window;
    }
    auto* window = new CSpellbookGump(-1, -1, &book_);
    CGumpManager::AddGump(window, nullptr, 0);
    return window;
}

void CSpellbookGump::RedrawPages() {
    const std::vector<int32_t> spells = Spells();
    // The counts are set before the frame is looked at, so the limits for turning pages follow the
    // contents even when there is nothing to draw on.
    spellCount = static_cast<uint16_t>(spells.size());
    indexPageCount = kSpellbookIndexPages;
    pageCount = static_cast<uint16_t>(spellCount + indexPageCount);
    uint16_t* const frame = frames != nullptr ? frames[0] : nullptr;
    if (frame == nullptr) return;
    uint16_t* const pixels = FramePixels(frame);
    // Wipes the old spread. Zero is also the pixel value IsPointInGump takes as outside the book.
    std::fill(pixels, pixels + static_cast<size_t>(pitch) * static_cast<size_t>(std::max(height, 0)),
              uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, kSpellbookArt, 0, 0, pixels, pitch, height);
    if (currentPage > 1)
        GumpArt::Draw(SpanCopyTrans, kPreviousCornerArt, kPreviousX, kCornerY, pixels, pitch, height);
    // The same test as in NextSpread, so the corner shows just when there is a spread to turn to.
    if (currentPage + 1 < pageCount)
        GumpArt::Draw(SpanCopyTrans, kNextCornerArt, kNextX, kCornerY, pixels, pitch, height);
    for (size_t i = 0; i < kTabX.size(); ++i)
        GumpArt::Draw(SpanCopyTrans, kFirstTabArt + static_cast<uint32_t>(i), kTabX[i], kTabY, pixels, pitch,
                      height);
    if (currentPage <= indexPageCount) {
        drawIndexPage(0, spells);
        drawIndexPage(1, spells);
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        // Page 9 holds position 0. With three spells there are 11 pages: at page 11 the left side
        // shows position 2, and the right side would be page 12 and stays blank.
        const int32_t position = currentPage - 9 + side;
        if (currentPage + side > pageCount || position < 0 || position >= static_cast<int32_t>(spells.size()))
            continue;
        drawSpellPage(side, spells[static_cast<size_t>(position)]);
    }
}

void CSpellbookGump::drawIndexPage(int32_t side, const std::vector<int32_t>& spells) {
    uint16_t* const pixels = FramePixels(frames[0]);
    const size_t s = static_cast<size_t>(side);
    // Circles count from 0 and pages from 1, so page 3 lists circle 2 on the left and circle 3 on
    // the right.
    const int32_t circle = currentPage + side - 1;
    const plat::Rect page{kPageX[s], 10, kPageRight[s], 194};
    const plat::Rect all{0, 0, width, height};
    const int32_t top = 10 + metricsOf(7).baseline;
    FontManager::DrawStringLine(kIndexX[s], top, 6, kInkHue, "INDEX", pixels, pitch, all);
    FontManager::DrawStringLine(kPageX[s], top + 20, 6, kInkHue, CircleName(circle), pixels, pitch, all);
    const int32_t lineHeight = listLineHeight();
    const int32_t baseline = metricsOf(9).baseline;
    int32_t lineY = 46;
    for (const int32_t spell : spells) {
        if (spell / kSpellsPerCircle != circle) continue;
        FontManager::DrawStringBufEllips(kPageX[s], lineY + baseline, 9, kListHue, SpellName(spell), pixels,
                                         pitch, page);
        // The last spell cast gets two marks, one at the top of the page and one beside its line.
        if (spell == LastSpellCast) {
            GumpArt::Draw(SpanCopyTrans, side == 0 ? kLeftMarkTop : kRightMarkTop, side == 0 ? 184 : 203,
                          side == 0 ? 2 : 3, pixels, pitch, height);
            GumpArt::Draw(SpanCopyTrans, side == 0 ? kLeftMarkLower : kRightMarkLower, side == 0 ? 184 : 203,
                          lineY + 6, pixels, pitch, height);
        }
        // Only lines of this circle move down, by the same height and in the same order as
        // IndexLineAt counts them, so the two must change together.
        lineY += lineHeight;
    }
}

// Lays the page out from the picture: name and rune words stand to its right, and the rule and
// reagents are placed below by its height, so taller art pushes them down.
void CSpellbookGump::drawSpellPage(int32_t side, int32_t spell) {
    uint16_t* const pixels = FramePixels(frames[0]);
    const size_t s = static_cast<size_t>(side);
    const int32_t x0 = kPageX[s];
    const plat::Rect all{0, 0, width, height};
    const SpellRow* const row = SpellTableRow(spell);
    if (row == nullptr) return;
    const TextMetrics heading = metricsOf(6);
    const char* const circle = CircleName(spell / kSpellsPerCircle);
    const int32_t circleWidth = textWidth(6, circle);
    // Centres the heading in the page's span: a width of 60 on the left page starts at 62 + (120 -
    // 60) / 2 = 92. The limits below then keep it clear of the page-turning corner on that side.
    int32_t cx = x0 + (kSpellSpan[s] - circleWidth) / 2;
    if (side == 0)
        cx = std::max(cx, GumpArt::Width(kPreviousCornerArt) + kPreviousX);
    else
        cx = std::min(cx, kNextX - circleWidth);
    FontManager::DrawStringLine(cx, 10 + heading.baseline, 6, kInkHue, circle, pixels, pitch, all);

    const uint32_t picture = kSpellPictureArt + static_cast<uint32_t>(spell);
    int32_t pw = 0, ph = 0;
    GumpArt::GetSize(picture, &pw, &ph);
    GumpArt::Draw(SpanCopy, picture, x0, kPictureY, pixels, pitch, height);
    const int32_t textX = x0 + pw + 4 + 2;
    // Width left beside the picture: art 44 wide on the left page leaves 118 - 48 = 70. It stays
    // at least 1 when the picture fills the span.
    const int32_t textWidthLeft = std::max(kNameSpan[s] - (pw + 4), 1);
    // The returned height places the rune words under the name, also when the name takes more than
    // one line.
    const int32_t nameHeight = FontManager::DrawstringBuf(textX, 34, 6, kInkHue, SpellName(spell),
                                                          textWidthLeft, pixels, pitch, all, 0, 0, false);
    FontManager::DrawstringBuf(textX, 34 + nameHeight, 8, kListHue, row->runes, textWidthLeft, pixels, pitch,
                               all, 0, 0, false);
    const int32_t ruleWidth = GumpArt::Width(kRuleArt);
    // A rule of no width would never move the loop on. The band cuts off the last copy where it
    // passes the end of the span.
    if (ruleWidth > 0) {
        const plat::Rect band{x0, 0, x0 + kSpellSpan[s], height};
        for (int32_t rx = x0; rx < x0 + kSpellSpan[s]; rx += ruleWidth)
            GumpArt::DrawClipped(SpanCopyTrans, kRuleArt, band, rx, ph + 44, pixels, pitch, height);
    }
    FontManager::DrawStringLine(x0, ph + 48 + heading.baseline, 6, kInkHue, "Reagents:", pixels, pitch, all);
    int32_t reagentY = ph + 64 + heading.baseline;
    // One character stands for one reagent, and the string's end closes the list; an empty string
    // leaves the heading alone.
    for (const char* r = row->reagents; *r != '\0'; ++r, reagentY += 14)
        FontManager::DrawStringLine(x0, reagentY, 9, kListHue, ReagentName(*r), pixels, pitch, all);
    if (spell == LastSpellCast) {
        GumpArt::Draw(SpanCopyTrans, side == 0 ? kLeftMarkTop : kRightMarkTop, side == 0 ? 184 : 203,
                      side == 0 ? 2 : 3, pixels, pitch, height);
        GumpArt::Draw(SpanCopyTrans, side == 0 ? kLeftMarkLower : kRightMarkLower, side == 0 ? 184 : 203,
                      kPictureY, pixels, pitch, height);
    }
}

bool CSpellbookGump::IsPointInGump(int32_t px, int32_t py) {
    const uint16_t* const frame = CurrentFrame();
    // The bounds come first because the point is then used as an index into the frame. A zero
    // pixel counts as outside, so the window takes the outline of its picture.
    if (frame == nullptr || px < 0 || py < 0 || px >= ShownWidth() || py >= ShownHeight()) return false;
    return FramePixels(
               frame)[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] != 0;
}

// Uses the same page-to-position rule as RedrawPages and answers -1 on index pages or a folded
// book. The right and bottom edges of the picture count as hits.
int32_t CSpellbookGump::pictureSpellAt(int32_t px, int32_t py) const {
    if (currentPage <= indexPageCount || minimized != 0) return -1;
    const std::vector<int32_t> spells = Spells();
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t position = currentPage - 9 + side;
        if (position < 0 || position >= static_cast<int32_t>(spells.size())) continue;
        const int32_t spell = spells[static_cast<size_t>(position)];
        int32_t w = 0, h = 0;
        GumpArt::GetSize(kSpellPictureArt + static_cast<uint32_t>(spell), &w, &h);
        const int32_t left = kPageX[static_cast<size_t>(side)];
        if (px >= left && px <= left + w && py >= kPictureY && py <= kPictureY + h) return spell;
    }
    return -1;
}

int32_t CSpellbookGump::IndexLineAt(int32_t px, int32_t py) const {
    if (currentPage < 1 || currentPage > indexPageCount || py <= 9 || py >= 195) return -1;
    int32_t circle = -1;
    if (px >= kPageX[0] && px <= kPageRight[0])
        circle = currentPage - 1;
    else if (px >= kPageX[1] && px <= kPageRight[1])
        circle = currentPage;
    // Points above 48 are refused before the division, since it rounds toward zero and would put
    // 47 in row 0.
    if (circle < 0 || py < 48) return -1;
    const int32_t row = (py - 48) / listLineHeight();
    const std::vector<int32_t> spells = Spells();
    int32_t seen = 0;
    for (size_t i = 0; i < spells.size(); ++i) {
        if (spells[i] / kSpellsPerCircle != circle) continue;
        if (seen++ == row) return static_cast<int32_t>(i);
    }
    return -1;
}

// Takes either page of a spread and goes no lower than page 1. There is no upper limit here, so
// callers pass a page the book has.
void CSpellbookGump::turnTo(int32_t page, bool sound) {
    currentPage = static_cast<uint16_t>(std::max(oddPage(page), 1));
    RedrawPages();
    if (sound) playPageSound();
}

void CSpellbookGump::NextSpread() {
    // The right page is currentPage + 1, so a further spread exists only if the book has more
    // pages than that.
    if (currentPage + 1 < pageCount) turnTo(currentPage + 2, true);
}

void CSpellbookGump::PreviousSpread() {
    if (currentPage > 1) turnTo(currentPage - 2, true);
}

// A cast folds the book. LastSpellCast is set before the redraw, so the marks are already on the
// new spell when the book is unfolded.
void CSpellbookGump::cast(int32_t spell) {
    char text[32];
    // The text is the spell counted from 1 and the book's serial, which is 0 without a book.
    std::snprintf(text, sizeof text, "%d %u", spell + 1, book != nullptr ? book->GetSerial() : 0u);
    Outgoing().TextCommand(kCastFromBookCommand, text);
    minimiseBook(this);
    LastSpellCast = spell;
    RedrawPages();
}

void CSpellbookGump::ClickAction(int32_t px, int32_t py) {
    if (minimized != 0) return;
    if (py >= kTabY && py < kTabY + GumpArt::Height(kFirstTabArt)) {
        const int32_t tabWidth = GumpArt::Width(kFirstTabArt);
        for (size_t i = 0; i < kTabX.size(); ++i) {
            // Two neighbouring tabs can open one spread: the third and fourth ask for pages 3 and
            // 4, and both show page 3.
            if (px >= kTabX[i] && px < kTabX[i] + tabWidth) return turnTo(static_cast<int32_t>(i) + 1, false);
        }
    }
    if (inside(px, py, kPreviousX, kCornerY, kPreviousCornerArt)) return PreviousSpread();
    if (inside(px, py, kNextX, kCornerY, kNextCornerArt)) return NextSpread();
    const int32_t line = IndexLineAt(px, py);
    // Goes to the spell's own page: position 3 is page 12, shown in the spread of page 11.
    if (line >= 0) turnTo(9 + line, false);
}

void CSpellbookGump::DoubleClickAction(int32_t px, int32_t py) {
    // A folded book only unfolds; the second click must not also cast or turn pages.
    if (minimized != 0) {
        Restore();
        currentFrame = 0;
        return;
    }
    if (inside(px, py, kPreviousX, kCornerY, kPreviousCornerArt)) {
        if (currentPage > 1) turnTo(1, true);
        return;
    }
    if (inside(px, py, kNextX, kCornerY, kNextCornerArt)) {
        // The last page may be a right one: with 12 pages turnTo settles on 11.
        if (currentPage + 1 < pageCount) turnTo(pageCount, true);
        return;
    }
    int32_t spell = pictureSpellAt(px, py);
    if (spell < 0) {
        const int32_t line = IndexLineAt(px, py);
        const std::vector<int32_t> spells = Spells();
        // The line is a position in Spells(), so it has to be looked up in that same list.
        if (line >= 0) spell = spells[static_cast<size_t>(line)];
    }
    if (spell >= 0) cast(spell);
}

void CSpellbookGump::HandleLButtonDown(int32_t px, int32_t py) {
    buttonHeld = true;
    pressX = px;
    pressY = py;
    BringToFront(1);
    if (clickState == 0) {
        clickState = 1;
        firstClickTime = g_TimeSource();
    } else if (clickState == 1) {
        clickState = 2;
    }
    // Remembered from the press, because this decides whether a drag pulls out a spell or moves
    // the window.
    pressedSpell = pictureSpellAt(px, py);
}

void CSpellbookGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!buttonHeld) return;
    if (pressedSpell < 0) {
        dragging = true;
        Move(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    // Small slips of the hand are not a drag: the pointer must go 5 pixels along one axis, and 4
    // along both is not enough.
    if (std::abs(px - pressX) < kDragDistance && std::abs(py - pressY) < kDragDistance) return;
    int32_t sx = px, sy = py;
    // The icon is a top-level gump, so the point in the book is turned into a screen position
    // first.
    GumpToScreenCoords(&sx, &sy);
    CSpellIconGump* icon = CSpellIconGump::Find(pressedSpell);
    if (icon != nullptr) {
        icon->BringToFront(1);
    } else {
        icon = new CSpellIconGump(sx - 20, sy - 20, pressedSpell);
        CGumpManager::AddGump(icon, nullptr, 0);
    }
    // The release will go to the icon, so the book has to end its own press here; otherwise it
    // would still count the button as held. Its capture is given up before the icon takes one.
    buttonHeld = false;
    clickState = 0;
    pressedSpell = -1;
    MouseManager::ReleaseCaptureOf(this);
    icon->GrabAtCentre();
}

// A first click does nothing here and leaves clickState at 1 for Tick; after a drag the state is
// cleared, so no click follows.
void CSpellbookGump::HandleLButtonUp(int32_t px, int32_t py) {
    buttonHeld = false;
    if (dragging) {
        dragging = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        DoubleClickAction(px, py);
    }
    MouseManager::ReleaseCaptureOf(this);
}

void CSpellbookGump::Tick() {
    // The time has to run out first, or the first half of a double click would turn the page.
    if (clickState != 1 || g_TimeSource() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (!buttonHeld)
        ClickAction(pressX, pressY);
    else
        dragging = true;
}
