// The server's string query: a modal box with the question, a one-line description and a text or
// number field; OK (and Enter) always answers, Cancel (and Escape) only when the server allows it.
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "render/render_gump_art.h"
#include "windows/windows_pickers.h"

#include <algorithm>
#include <string>

namespace {

// Shows a server's question in a modal box and sends back one reply. The constructor draws the
// texts, adds an input field for the two known types and puts the focus in it. Buttons and keys
// lead to Ok or Cancel, which share one helper that reads the field, sends the result and deletes
// the window. The style bit that allows cancelling governs both the Cancel button and Escape.
constexpr uint16_t kTextHue = 902;
constexpr uint8_t kMayCancel = 0x01;

// The reply is built before the delete because AnswerText reads the field. Without a connection
// the window closes unanswered. Callers must not touch the query afterwards.
void answer(CStringQueryGump* query, uint8_t result) {
    if (g_pClientSock != nullptr) {
        MessageBuffer message;
        PacketManager::SendStringQueryResponse(message, query->serial, query->queryId, result,
                                               query->AnswerText());
        g_pClientSock->Send(message);
    }
    delete query;
}

} // namespace

CStringQueryGump::CStringQueryGump(uint32_t querySerial, uint16_t id, const std::string& question,
                                   uint8_t queryStyle, uint8_t queryType, uint32_t maximum,
                                   const std::string& description)
    : CGump(121, 102, 0, nullptr, 1, 0, 0), serial(querySerial), queryId(id), type(queryType),
      style(queryStyle) {
    debugName = "Stringquery gump";
    artId = static_cast<int32_t>(kArt);
    // The art's size sets the frame's, so it has to be known before the pitch is worked out and
    // the frame allocated.
    GumpArt::GetSize(kArt, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "StringQuery framedata");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) {
        const plat::Rect all{0, 0, bitmap.width, bitmap.height};
        GumpArt::Draw(SpanCopyTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
        // Leaves 60 pixels on either side: art 360 wide gives the question 240. Art narrower than
        // 120 gives 0 rather than a negative width.
        FontManager::DrawstringBuf(60, 50, 2, kTextHue, question.c_str(), std::max(width - 120, 0),
                                   bitmap.pixels.data(), bitmap.width, all, 0, 0, false);
        FontManager::DrawStringLine(60, 125, 2, kTextHue, description.c_str(), bitmap.pixels.data(),
                                    bitmap.width, all);
    }
    // A query of another type gets no field, and its answer text is empty.
    if (type == kText || type == kNumber) {
        // The field holds no more than its buffer, whatever the server allows.
        const int64_t limit = type == kText ? std::min<int64_t>(maximum, kMaxText) : int64_t{maximum};
        field = new CInputControlGump(60, 130, this, 1141, 1141,
                                      type == kText ? CInputControlGump::kText : CInputControlGump::kNumber,
                                      limit, 1, kTextHue, true, false, 0);
        field->artHover = 1142;
        field->artSelected = 1143;
        field->marginLeft = 12;
        field->marginTop = 5;
        field->selected = true;
        CGumpManager::AddGump(field, this, 0);
        CGumpManager::SetFocus(field);
        // Rendering waits until the art and margins above are set, so that the first picture uses
        // them.
        field->Render();
    }
    // Each button uses three art ids in a row: 1147 brings 1148 and, for artOver, 1149.
    const auto addButton = [this](int32_t bx, uint32_t up, ButtonCallback callback) {
        auto* button = new CButtonGump(bx, 190, this, CButtonGump::kPush, 0, callback, up, up + 1, 0);
        button->artOver = up + 2;
        CGumpManager::AddGump(button, this, 0);
    };
    if ((style & kMayCancel) != 0) {
        addButton(117, 1147, Ok);
        addButton(204, 1144, Cancel);
    } else {
        // A lone OK button sits about midway between the two places used above, 117 and 204.
        addButton(161, 1147, Ok);
    }
    CGumpManager::SetModalGump(this);
}

CStringQueryGump::~CStringQueryGump() {
    if (CGumpManager::GetModalGump() == this) CGumpManager::SetModalGump(nullptr);
}

// A number is sent as decimal digits from the field's value. Text is cut to TextLength, so unused
// buffer bytes stay out of the answer.
std::string CStringQueryGump::AnswerText() const {
    if (field == nullptr) return {};
    if (type == kNumber) return std::to_string(field->value);
    return std::string(field->text.data(), static_cast<size_t>(field->TextLength()));
}

bool CStringQueryGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CStringQueryGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    pressX = px;
    pressY = py;
    dragging = true;
}

void CStringQueryGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

// A right click only lets the pointer go. It neither answers nor closes the window, even when
// cancelling is allowed.
void CStringQueryGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CStringQueryGump::OnEnter() {
    Ok(this);
}

void CStringQueryGump::OnEscape() {
    // Escape doesn't pass through the Cancel button, so the permission has to be tested here too.
    if ((style & kMayCancel) != 0) Cancel(this);
}

void CStringQueryGump::Ok(CGump* window) {
    // The result is 1 for OK and 0 for Cancel; both carry the field's current text.
    answer(static_cast<CStringQueryGump*>(window), 1);
}

void CStringQueryGump::Cancel(CGump* window) {
    answer(static_cast<CStringQueryGump*>(window), 0);
}
