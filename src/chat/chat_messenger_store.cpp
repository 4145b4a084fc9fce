/*
 * Turns the text replies of the second service into two sorted in-memory stores, messages and
 * address book, and turns the date text of each message into a sort key and a short display form.
 * ParseMessageList walks the reply entry by entry and hands each one to ParseMessageHeader, which
 * inserts a finished message; StoreMessageBody later fills in the body by id. ParseAddressBook
 * does the same work line by line for the address book. Requests and redraws leave through
 * g_services, which is called without the store lock held. Dates go through DateReader, monthOf
 * and zoneOffset, then calendar arithmetic that does not use the local time zone.
 */
#include "chat/chat_messenger_store.h"

#include "chat/chat_messenger.h"
#include "core/report_log.h"

#include <algorithm>
#include <mutex>

namespace Messenger {

plat::CriticalSection g_MessengerLock;
// Kept ordered by toName, then sortTime, so one recipient's messages lie together. The vector owns
// each record through a pointer, so an insertion shifts indexes but leaves the records at their
// addresses.
std::vector<std::unique_ptr<MessengerMessage>> g_Messages;
int32_t g_MessageListState = kNotAvailable;
// Cleared at the start of each ParseMessageList and set by ParseMessageHeader, so it speaks for
// the latest list alone.
bool g_NewAddress = false;
std::vector<std::unique_ptr<AddressBookEntry>> g_AddressBook;

namespace {

// The default members do nothing, so the parsers can run before SetStoreServices is called.
StoreServices g_services;

using Guard = std::lock_guard<plat::CriticalSection>;

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Case is folded for a to z alone; other units must match exactly. A true result also means that
// the text is at least as long as the prefix, which the callers' substr offsets rely on.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (upperAscii(text[i]) != upperAscii(prefix[i])) return false;
    return true;
}

// The line from pos up to its end, and the position after its CR, LF or both.
std::u16string_view lineAt(std::u16string_view text, size_t pos, size_t& next) {
    size_t end = pos;
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    next = end;
    // CR LF is taken as one line end. An empty line still moves next past pos, so the loops over a
    // reply always advance.
    if (next < text.size() && text[next] == u'\r') ++next;
    if (next < text.size() && text[next] == u'\n') ++next;
    return text.substr(pos, end - pos);
}

// A leading decimal number, capped so that no digit run can overflow; 0 without digits.
uint32_t leadingNumber(std::u16string_view text) {
    uint64_t value = 0;
    // There is no skipping of spaces: "12 x" gives 12, while " 12" and "To: 12" give 0. The
    // parsers use 0 to mean that a line is not an id line.
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = std::min<uint64_t>(value * 10 + (c - u'0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

std::u16string bounded(std::u16string_view text) {
    return std::u16string(text.substr(0, kFieldUnits - 1));
}

std::u16string asciiUnits(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string narrow(std::u16string_view text) {
    std::string out;
    // One char comes out for each unit, and a unit above 0xFF becomes '?', so it cannot be
    // mistaken for a digit or letter of the date.
    for (char16_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return out;
}

void readAddressLine(std::u16string_view value, std::u16string& address, std::u16string& name,
                     std::u16string& description) {
    // Each part is searched from the start of the value, so their order does not matter:
    // "Ann"<12@3>(friend) gives address 12@3, name Ann and description friend. A part that is
    // absent becomes empty.
    address = ExtractAddressPart(value, u'<', kFieldUnits);
    name = ExtractAddressPart(value, u'"', kFieldUnits);
    description = ExtractAddressPart(value, u'(', kFieldUnits);
}

void insertMessage(std::unique_ptr<MessengerMessage> message) {
    Guard lock(g_MessengerLock);
    // Finds the first message that sorts strictly after the new one, so messages with equal name
    // and time keep their order of arrival. The lock spans the search and the insertion, because
    // another change between them would invalidate the position.
    auto at = std::find_if(g_Messages.begin(), g_Messages.end(), [&](const auto& stored) {
        return stored->toName > message->toName ||
               (stored->toName == message->toName && stored->sortTime > message->sortTime);
    });
    g_Messages.insert(at, std::move(message));
}

void setDate(MessengerMessage& message) {
    std::tm when{};
    // An unreadable date does not reject the message: its text is shown as given, and time 0 is
    // its sort key.
    if (ParseMessageDate(when, narrow(message.date)) != 0) {
        message.displayDate = message.date;
        message.sortTime = 0;
        return;
    }
    // The parsed time is already universal time, so the day shown can differ from the day in the
    // text: "Mon, Jan 31 23:30:00 2005 EST" is shown as 2/1/05. tm_year is 105 there, and 105 %
    // 100 = 5 gets its leading zero.
    const int yy = when.tm_year % 100;
    message.displayDate = asciiUnits(std::to_string(when.tm_mon + 1) + "/" + std::to_string(when.tm_mday) +
                                     "/" + (yy < 10 ? "0" : "") + std::to_string(yy));
    message.sortTime = CalendarSeconds(when);
}

// The index is checked before the lock is taken; one outside the store is ignored.
template <class Record> void eraseAt(std::vector<std::unique_ptr<Record>>& store, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= store.size()) return;
    Guard lock(g_MessengerLock);
    store.erase(store.begin() + index);
}

template <class Record> void clearStore(std::vector<std::unique_ptr<Record>>& store) {
    Guard lock(g_MessengerLock);
    store.clear();
}

} // namespace

void SetStoreServices(const StoreServices& services) {
    g_services = services;
}

std::u16string ExtractAddressPart(std::u16string_view line, char16_t opener, size_t maxUnits) {
    char16_t closer = opener;
    if (opener == u'<') closer = u'>';
    if (opener == u'(') closer = u')';
    if (opener == u'[') closer = u']';
    if (opener == u'{') closer = u'}';
    size_t pos = 0;
    while (pos < line.size() && !isLineEnd(line[pos]) && line[pos] != opener) ++pos;
    std::u16string out;
    // The scan also stops at a line end, so the unit is compared again to tell a found opener from
    // a line without one.
    if (pos >= line.size() || line[pos] != opener || maxUnits == 0) return out;
    for (++pos; pos < line.size() && out.size() + 1 < maxUnits; ++pos) {
        // A missing closer is accepted: the part then runs to the line end or to the size limit.
        if (line[pos] == closer || isLineEnd(line[pos])) break;
        out.push_back(line[pos]);
    }
    return out;
}

size_t ParseMessageHeader(std::u16string_view text, size_t pos, uint32_t id) {
    {
        // The lock is held for the count alone and released at the end of this block, before
        // insertMessage takes it again.
        Guard lock(g_MessengerLock);
        if (g_Messages.size() >= kMaxStored) {
            VHReport::warning("ParseMessageHeader: %zu messages stored; the rest of the list is ignored.\n",
                              g_Messages.size());
            // Returning the end of the text stops the loop in ParseMessageList, so the remaining
            // entries are not read one by one just to be dropped.
            return text.size();
        }
    }
    auto message = std::make_unique<MessengerMessage>();
    message->id = id;
    bool addressNotice = false;
    while (pos < text.size()) {
        size_t next = 0;
        const std::u16string_view line = lineAt(text, pos, next);
        // A line that starts with a positive number is the next entry's id line. The break comes
        // before pos moves, so the caller reads that line again as an id.
        if (leadingNumber(line) > 0) break;
        pos = next;
        if (startsWithNoCase(line, u"To: ")) {
            readAddressLine(line.substr(4), message->toAddress, message->toName, message->toDescription);
        } else if (startsWithNoCase(line, u"From: ")) {
            const std::u16string_view value = line.substr(6);
            readAddressLine(value, message->fromAddress, message->fromName, message->fromDescription);
            // A sender of this exact form marks a notice only together with the subject tested
            // after the loop, since the two lines may come in either order.
            addressNotice = value.starts_with(u"\"0\"<0@0>(0)");
        } else if (startsWithNoCase(line, u"Date: ")) {
            message->date = bounded(line.substr(6));
        } else if (startsWithNoCase(line, u"Subject: ")) {
            message->subject = bounded(line.substr(9));
        } else if (startsWithNoCase(line, u"Read: ")) {
            // Only the first unit counts: "Read: 1" gives 1. The size test covers a line that ends
            // right after the prefix, which counts as unread, as does an entry with no such line.
            message->read = line.size() > 6 ? static_cast<int32_t>(line[6]) - '0' : 0;
        }
    }
    // A notice is not stored as a message. Command 8 is sent with its id, and the flag makes
    // ParseMessageList send command 2 once the whole list is read.
    if (addressNotice && message->subject.starts_with(u"NEW_ADDRESS")) {
        g_NewAddress = true;
        g_services.send(8, asciiUnits(std::to_string(id)));
        return pos;
    }
    setDate(*message);
    insertMessage(std::move(message));
    return pos;
}

// Adds to whatever is stored and compares no ids, so a caller that wants a fresh list must empty
// the store first. Lines before the first id line are skipped.
void ParseMessageList(std::u16string_view text) {
    g_NewAddress = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        const uint32_t id = leadingNumber(lineAt(text, pos, next));
        pos = id > 0 ? ParseMessageHeader(text, next, id) : next;
    }
    // Sent after the loop, so several notices in one list lead to a single request.
    if (g_NewAddress) g_services.send(2, {});
    g_services.messageListChanged();
}

int32_t StoreMessageBody(std::u16string_view text) {
    const int32_t index = FindMessage(leadingNumber(text));
    if (index < 0) return -1;
    std::u16string body;
    const size_t firstEnd = text.find(u"\r\n");
    if (firstEnd != std::u16string_view::npos) {
        // DEAD directly after the id line means there is no body to store; command 9 is sent and
        // the message stays as it was.
        if (text.substr(firstEnd).starts_with(u"\r\nDEAD\r\n")) {
            g_services.send(9, {});
            return -1;
        }
        // The search starts at the end of the id line, so a blank line right after it also counts.
        // For "7\r\nFrom: x\r\n\r\nHi\r\n.\r\n" the body is "Hi": the text after the blank line,
        // less the closing dot line. Without a blank line the body is stored empty and still
        // marked as loaded.
        const size_t blank = text.find(u"\r\n\r\n", firstEnd);
        if (blank != std::u16string_view::npos) {
            std::u16string_view rest = text.substr(blank + 4);
            if (rest.ends_with(u"\r\n.\r\n")) rest.remove_suffix(5);
            body = rest;
        }
    }
    Guard lock(g_MessengerLock);
    g_Messages[index]->body = std::move(body);
    g_Messages[index]->bodyLoaded = true;
    return index;
}

// The index holds only until the next insertion or removal, as both shift the messages behind
// them. If an id is stored twice, the first in sort order is found.
int32_t FindMessage(uint32_t id) {
    Guard lock(g_MessengerLock);
    for (size_t i = 0; i < g_Messages.size(); ++i)
        if (g_Messages[i]->id == id) return static_cast<int32_t>(i);
    return -1;
}

void DeleteMessageEntry(int32_t index) {
    eraseAt(g_Messages, index);
}

void FreeMessageList() {
    clearStore(g_Messages);
}

int32_t CountUnreadMessages() {
    Guard lock(g_MessengerLock);
    return static_cast<int32_t>(
        std::count_if(g_Messages.begin(), g_Messages.end(), [](const auto& m) { return m->read == 0; }));
}

void ResetMessageList() {
    // The state and the store change under one lock, so code that holds the lock does not see the
    // new state beside the old messages.
    Guard lock(g_MessengerLock);
    g_MessageListState = kRebuilding;
    g_Messages.clear();
}

void RedrawMessengerViews() {
    g_services.redrawViews();
}

void AddAddressBookEntry(std::u16string_view line) {
    auto entry = std::make_unique<AddressBookEntry>();
    readAddressLine(line, entry->address, entry->name, entry->description);
    // The test is on unit values 1 to 5, which are control characters; a description that starts
    // with the digit '1' is not special.
    entry->special = !entry->description.empty() && entry->description[0] >= 1 && entry->description[0] <= 5;
    const auto sortsAfter = [&](const auto& stored) {
        // Special entries come before all others: a new special entry stops at the first ordinary
        // one, and an ordinary entry passes every special one. Within each group the order is by
        // name, then description.
        if (stored->special != entry->special) return entry->special;
        if (stored->name != entry->name) return stored->name > entry->name;
        return stored->description > entry->description;
    };
    Guard lock(g_MessengerLock);
    if (g_AddressBook.size() >= kMaxStored) {
        VHReport::warning("AddAddressBookEntry: the address book is full; an entry is ignored.\n");
        return;
    }
    // std::move only casts here; the pointer is emptied inside insert, after find_if has finished,
    // so sortsAfter can still read the entry.
    g_AddressBook.insert(std::find_if(g_AddressBook.begin(), g_AddressBook.end(), sortsAfter),
                         std::move(entry));
}

void ParseAddressBook(std::u16string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        const std::u16string_view line = lineAt(text, pos, next);
        // A line that starts with a dot ends the book, and whatever follows it is ignored.
        if (line.starts_with(u'.')) break;
        if (!line.empty()) AddAddressBookEntry(line);
        pos = next;
    }
    g_services.addressBookChanged();
}

void DeleteAddressBookEntry(int32_t index) {
    eraseAt(g_AddressBook, index);
}

void FreeAddressBook() {
    clearStore(g_AddressBook);
}

void ResetAddressBook() {
    FreeAddressBook();
}

void FreeMessages() {
    FreeMessageList();
    FreeAddressBook();
    g_MessageListState = kNotAvailable;
    g_NewAddress = false;
}

} // namespace Messenger

namespace Messenger {

namespace {

constexpr size_t kMaxZoneChars = 5;

// A bounded reader of the date's fields: each read either takes its field whole or fails.
struct DateReader {
    std::string_view text;
    size_t pos = 0;

    void skipSpace() {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
    }
    bool chars(size_t n, std::string_view& out) {
        if (text.size() - pos < n) return false;
        out = text.substr(pos, n);
        pos += n;
        return true;
    }
    bool number(int& out) {
        skipSpace();
        size_t end = pos;
        // A sign is accepted here, so "-5" is read as a number; ParseMessageDate's range checks
        // then reject it.
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
        const size_t digits = end;
        int64_t value = 0;
        // A long run of digits is taken whole, its value held at a bound no field reaches.
        for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end)
            value = std::min<int64_t>(value * 10 + (text[end] - '0'), 1'000'000'000);
        if (end == digits) return false;
        out = static_cast<int>(text[pos] == '-' ? -value : value);
        pos = end;
        return true;
    }
    bool literal(char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    }
    // A word of at most kMaxZoneChars + 1 characters, so that a longer one is seen as too long.
    bool word(std::string_view& out) {
        skipSpace();
        size_t end = pos;
        while (end < text.size() && end - pos <= kMaxZoneChars && text[end] != ' ' && text[end] != '\t' &&
               text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end == pos) return false;
        out = text.substr(pos, end - pos);
        pos = end;
        return true;
    }
};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Needs at least three characters. It looks only at the letters that tell the months apart: for J,
// a second letter A means January, otherwise a third letter N means June and anything else July.
int monthOf(std::string_view m) {
    const char a = upper(m[0]), b = upper(m[1]), c = upper(m[2]);
    switch (a) {
    case 'J':
        return b == 'A' ? 0 : c == 'N' ? 5 : 6;
    case 'F':
        return 1;
    case 'M':
        return c == 'R' ? 2 : 4;
    case 'A':
        return b == 'P' ? 3 : 7;
    case 'S':
        return 8;
    case 'O':
        return 9;
    case 'N':
        return 10;
    case 'D':
        return 11;
    default:
        return -1;
    }
}

// The zone's offset from universal time in minutes; false for a zone of no known form.
bool zoneOffset(std::string_view zone, int& minutes) {
    minutes = 0;
    const auto letter = [](char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; };
    switch (zone.size()) {
    case 1:
        // A single letter other than J counts as universal time, as does any zone of two
        // characters such as "UT".
        return letter(zone[0]) && upper(zone[0]) != 'J';
    case 2:
        return true;
    case 3: {
        // The middle letter separates standard from daylight time: EST gives -300 minutes, EDT
        // -240.
        const bool standard = upper(zone[1]) == 'S';
        switch (upper(zone[0])) {
        case 'C':
            minutes = standard ? -360 : -300;
            return true;
        case 'E':
            minutes = standard ? -300 : -240;
            return true;
        case 'G':
            return true;
        case 'M':
            minutes = standard ? -420 : -360;
            return true;
        case 'P':
            minutes = standard ? -480 : -420;
            return true;
        default:
            return false;
        }
    }
    case 5: {
        if (zone[0] != '+' && zone[0] != '-') return false;
        for (size_t i = 1; i < 5; ++i)
            if (zone[i] < '0' || zone[i] > '9') return false;
        const int hh = (zone[1] - '0') * 10 + (zone[2] - '0');
        const int mm = (zone[3] - '0') * 10 + (zone[4] - '0');
        // The sign applies to hours and minutes together: "-0530" gives -(60 * 5 + 30) = -330.
        minutes = zone[0] == '-' ? -(60 * hh + mm) : 60 * hh + mm;
        return true;
    }
    default:
        return false;
    }
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts a leap day at the end of the year, so January and
    // February belong to the year before. For 2000-03-01 era is 5 and doe is 0, which gives 5 *
    // 146097 - 719468 = 11017 days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

// Reads the fields as universal time and ignores tm_isdst. A second of 60 simply runs on into the
// next minute.
int64_t CalendarSeconds(const std::tm& t) {
    const int64_t days = daysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return ((days * 24 + t.tm_hour) * 60 + t.tm_min) * 60 + t.tm_sec;
}

int32_t ParseMessageDate(std::tm& out, std::string_view text) {
    DateReader r{text};
    r.skipSpace();
    if (r.pos >= text.size()) return -1;
    std::string_view weekday, month, zone = "UT";
    int day = 0, hour = 0, minute = 0, second = 0, year = 0;
    int fields = 0;
    // Takes the weekday with its comma as four characters and does not compare it with the date.
    // The nested reads stop at the first field that fails, and fields counts those read: seven up
    // to the year, eight with the zone.
    if (r.chars(4, weekday)) {
        ++fields;
        r.skipSpace();
        if (r.chars(3, month)) {
            ++fields;
            if (r.number(day)) {
                ++fields;
                if (r.number(hour) && ++fields && r.literal(':') && r.number(minute) && ++fields &&
                    r.literal(':') && r.number(second) && ++fields && r.number(year) && ++fields &&
                    r.word(zone))
                    ++fields;
            }
        }
    }
    // This must come before monthOf, which indexes three characters: seven fields guarantee that
    // month was read. Only the zone may be absent, and universal time is then used.
    if (fields < 7) return -2;
    if (fields == 7) zone = "UT";
    int offset = 0;
    const int mon = monthOf(month);
    if (mon < 0 || !zoneOffset(zone, offset)) return -3;
    // The day is not checked against the month's length: Feb 30 2005 passes and becomes March 2 in
    // the conversion.
    if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 60 || year < 1900 || year > 9999)
        return -4;
    std::tm given{};
    given.tm_year = year - 1900;
    given.tm_mon = mon;
    given.tm_mday = day;
    given.tm_hour = hour;
    given.tm_min = minute;
    given.tm_sec = second;
    // A zone behind universal time has a negative offset, so subtracting it moves the time
    // forward: 23:30 EST becomes 04:30 the next day. gmtime_r then fills every field of out, which
    // the earlier error returns leave untouched.
    const time_t when = static_cast<time_t>(CalendarSeconds(given) - int64_t{offset} * 60);
    if (gmtime_r(&when, &out) == nullptr) return -4;
    return 0;
}

} // namespace Messenger
