// The messenger's stores: the message list (headers, and bodies once read) and the address book, as
// the second service's replies fill them. Both are guarded by one lock; the parsers run outside it
// and take it for each insertion. Every reply is untrusted: fields are bounded, counts capped.
#pragma once

#include "platform/sync.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MessengerMessage {
    uint32_t id = 0;
    std::u16string toAddress, toName, toDescription;
    std::u16string fromAddress, fromName, fromDescription;
    std::u16string date, subject;
    // "month/day/yy", or the date text as given when it cannot be read.
    std::u16string displayDate;
    // Seconds since 1970 by the calendar; 0 for a date that cannot be read, so it sorts first.
    int64_t sortTime = 0;
    bool bodyLoaded = false;
    std::u16string body;
    // The "Read: " value; 0 = unread.
    int32_t read = 0;
};

struct AddressBookEntry {
    std::u16string address, name, description;
    // The description's first unit lies between 1 and 5: an entry of the service's own.
    bool special = false;
};

namespace Messenger {

// Each stored field holds at most this many units, as the service's records do.
constexpr size_t kFieldUnits = 256;
// Replies stop being read at this many records.
constexpr size_t kMaxStored = 1999;

enum ListState : int32_t { kNotAvailable = 0, kRequested = 1, kReceived = 2, kRebuilding = 3 };

extern plat::CriticalSection g_MessengerLock;
extern std::vector<std::unique_ptr<MessengerMessage>> g_Messages;
extern int32_t g_MessageListState;
// Set while a list is read when it held an address-book notice.
extern bool g_NewAddress;
extern std::vector<std::unique_ptr<AddressBookEntry>> g_AddressBook;

// What the store asks of the rooms above it; harmless defaults.
struct StoreServices {
    // The line protocol's send (command, text); the store uses it for commands 2, 8 and 9.
    bool (*send)(int command, std::u16string_view text) = [](int, std::u16string_view) { return false; };
    // The open list boxes and windows that show the stores.
    void (*messageListChanged)() = [] {};
    void (*addressBookChanged)() = [] {};
    void (*redrawViews)() = [] {};
};
void SetStoreServices(const StoreServices& services);

// A "/s" reply's payload.
void ParseMessageList(std::u16string_view text);
// One entry's header lines from pos (after its id line); inserts the message, returns the position
// after the entry.
size_t ParseMessageHeader(std::u16string_view text, size_t pos, uint32_t id);
// A "/r" reply's payload: the index of the message whose body was stored, or -1.
int32_t StoreMessageBody(std::u16string_view text);
void DeleteMessageEntry(int32_t index);
void FreeMessageList();
int32_t CountUnreadMessages();
void ResetMessageList();
// The index of the message with this id, or -1.
int32_t FindMessage(uint32_t id);
void RedrawMessengerViews();

// A "/b" reply's payload.
void ParseAddressBook(std::u16string_view text);
void AddAddressBookEntry(std::u16string_view line);
void DeleteAddressBookEntry(int32_t index);
void FreeAddressBook();
void ResetAddressBook();

// The part of an address line that the opener encloses ("<>", "()", "[]", "{}"; any other opener
// closes itself), up to a line end and at most maxUnits - 1 units; empty when the opener does not
// occur before the line end.
std::u16string ExtractAddressPart(std::u16string_view line, char16_t opener, size_t maxUnits);

// "Wkd, Mon dd hh:mm:ss yyyy zone" into out (the time less the zone's offset). 0, or -1 (no text),
// -2 (bad form), -3 (bad month or zone), -4 (the time cannot be converted).
int32_t ParseMessageDate(std::tm& out, std::string_view text);
// Seconds since 1970 of a broken-down time, by the calendar (leap years counted).
int64_t CalendarSeconds(const std::tm& t);

} // namespace Messenger
