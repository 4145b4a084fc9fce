/*
 * Stores, finds and forgets passwords through one process-wide store that is picked on first use
 * and can be replaced. The desktop store handles a request in fixed steps: look for a session bus,
 * start a deadline, build the lookup attributes, call libsecret, then settle the error. One error
 * turns that store off for the rest of its life, so later requests return at once. The memory
 * store keeps a map instead. Apart from the stores, a position-dependent rotation encodes and
 * decodes password texts.
 */
#include "core/secret_store.h"

#include "core/report_log.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/sync.h"

#ifdef VH_HAVE_LIBSECRET
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <libsecret/secret.h>
#include <mutex>
#endif

namespace {

constexpr int kFirstPrintable = 0x21;
constexpr int kPrintableCount = 94;

// The shift grows by 3 with each position and wraps at 94: index 0 gives 7, index 1 gives 10,
// index 29 gives 0.
int shiftAt(size_t i) {
    return static_cast<int>((7 + 3 * i) % kPrintableCount);
}

// Accepts 0x21 to 0x7E, so the space is left out. The unsigned cast keeps bytes from 0x80 up from
// turning negative where char is signed.
bool printable(char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= kFirstPrintable && v < kFirstPrintable + kPrintableCount;
}

// Direction 1 encodes and -1 decodes. A character that is not printable stays as it is but still
// uses up its index, so both directions apply the same shift at the same place.
std::string rotated(std::string_view text, int direction) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (!printable(out[i])) continue;
        const int offset = static_cast<unsigned char>(out[i]) - kFirstPrintable + direction * shiftAt(i);
        // The remainder of a negative offset is negative in C++, so 94 is added before the second
        // remainder. Decoding '!' at index 0 gives offset -7, then 87, which is 'x'; encoding 'x'
        // there gives 94, then 0, which is '!' again.
        out[i] = static_cast<char>(kFirstPrintable +
                                   (offset % kPrintableCount + kPrintableCount) % kPrintableCount);
    }
    return out;
}

// Remembers nothing: the program without a secret service.
class NoSecretStore : public SecretStore {
public:
    bool store(const SecretName&, std::string_view) override { return false; }
    std::optional<std::string> lookup(const SecretName&) override { return std::nullopt; }
    void forget(const SecretName&) override {}
};

// Joins the kind's number, owner and character with line breaks, so owner "ab" with character "c"
// differs from owner "a" with character "bc". The account password of "ann" is under "0\nann\n".
std::string memoryKey(const SecretName& name) {
    std::string key(1, static_cast<char>('0' + static_cast<int>(name.kind)));
    return key.append("\n").append(name.owner).append("\n").append(name.character);
}

#ifdef VH_HAVE_LIBSECRET

constexpr auto kAnswerTime = std::chrono::seconds(5);

SecretSchema makeSchema(const char* name, std::initializer_list<const char*> attributes) {
    // Zeroing the schema leaves the unused attribute slots with null names, which is how libsecret
    // finds the end of the list.
    SecretSchema schema{};
    schema.name = name;
    schema.flags = SECRET_SCHEMA_NONE;
    size_t i = 0;
    for (const char* attribute : attributes) {
        schema.attributes[i].name = attribute;
        schema.attributes[i++].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    }
    return schema;
}

// The account schema is the one earlier versions kept account passwords under.
const SecretSchema* schemaOf(SecretKind kind) {
    // The kind's value is the index, so this order must follow SecretKind. The array is static
    // because callers keep pointers into it.
    static const SecretSchema schemas[] = {
        makeSchema("varenholt.AccountPassword", {"account"}),
        makeSchema("varenholt.CharacterPassword", {"account", "character"}),
        makeSchema("varenholt.FilterPassword", {"install"}),
    };
    return &schemas[static_cast<size_t>(kind)];
}

const char* labelOf(SecretKind kind) {
    switch (kind) {
    case SecretKind::AccountPassword:
        return "Varenholt account password";
    case SecretKind::CharacterPassword:
        return "Varenholt character password";
    case SecretKind::FilterPassword:
        return "Varenholt filter password digest";
    }
    return "Varenholt secret";
}

// The attributes that name the secret in its schema; the texts must outlive the table.
class Attributes {
public:
    // The hash table stores bare pointers and frees neither keys nor values. The string members
    // therefore own terminated copies of the texts, and copying the object is ruled out because a
    // copy's table would point into the first object.
    explicit Attributes(const SecretName& name)
        : owner_(name.owner), character_(name.character), table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        const SecretSchema* schema = schemaOf(name.kind);
        g_hash_table_insert(table_, const_cast<gchar*>(schema->attributes[0].name), owner_.data());
        // The other two schemas declare a single attribute, so attributes[1].name is null for
        // them.
        if (name.kind == SecretKind::CharacterPassword)
            g_hash_table_insert(table_, const_cast<gchar*>(schema->attributes[1].name), character_.data());
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* table() const { return table_; }

private:
    std::string owner_;
    std::string character_;
    GHashTable* table_;
};

// Cancels the service call it guards when the service has not answered in time.
class Deadline {
public:
    Deadline() : cancellable_(g_cancellable_new()) {
        // The thread starts in the constructor's body, once all the members it uses exist.
        timer_.start([this] {
            std::unique_lock lock(mutex_);
            // The condition is tested before waiting, so a call that ends before the thread gets
            // here is not missed. The wait yields false only when the time is up and finished_ is
            // still unset.
            if (!done_.wait_for(lock, kAnswerTime, [this] { return finished_; }))
                g_cancellable_cancel(cancellable_);
        });
    }
    // The order matters: set the flag under the lock, wake the timer, join it, and only then
    // release the cancellable, which the timer may still be using until it has ended.
    ~Deadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        timer_.join();
        g_object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    plat::Thread timer_;
};

class DesktopSecretStore : public SecretStore {
public:
    bool store(const SecretName& name, std::string_view secret) override {
        if (!reachable()) return false;
        Deadline deadline;
        GError* error = nullptr;
        const Attributes attributes(name);
        // The copy supplies the terminating null that a string_view does not promise.
        const std::string value(secret);
        const gboolean ok =
            secret_password_storev_sync(schemaOf(name.kind), attributes.table(), SECRET_COLLECTION_DEFAULT,
                                        labelOf(name.kind), value.c_str(), deadline.cancellable(), &error);
        // settle comes first so that an error is freed and noted whatever ok says.
        return settle(error) && ok;
    }

    std::optional<std::string> lookup(const SecretName& name) override {
        if (!reachable()) return std::nullopt;
        Deadline deadline;
        GError* error = nullptr;
        const Attributes attributes(name);
        gchar* found = secret_password_lookupv_sync(schemaOf(name.kind), attributes.table(),
                                                    deadline.cancellable(), &error);
        // Null without an error means that no such secret is stored; the service stays in use.
        if (!settle(error) || found == nullptr) return std::nullopt;
        std::string secret(found);
        // This call wipes the library's buffer before freeing it, which a plain g_free would not
        // do.
        secret_password_free(found);
        return secret;
    }

    void forget(const SecretName& name) override {
        if (!reachable()) return;
        Deadline deadline;
        GError* error = nullptr;
        const Attributes attributes(name);
        secret_password_clearv_sync(schemaOf(name.kind), attributes.table(), deadline.cancellable(), &error);
        settle(error);
    }

private:
    // Without a session bus the library would try to start one; there is nobody to ask.
    bool reachable() {
        // Once set, the flag is not cleared again; a newly made store starts afresh.
        if (unavailable_) return false;
        const std::string runtime = plat::envOr("XDG_RUNTIME_DIR", "");
        // A bus counts as present when its address is set or when the runtime folder holds an
        // entry named "bus".
        if (plat::envOr("DBUS_SESSION_BUS_ADDRESS", "").empty() &&
            (runtime.empty() || !plat::exists(runtime + "/bus")))
            unavailable_ = true;
        return !unavailable_;
    }

    // An error means the service is not there for this run; its text never holds the secret.
    bool settle(GError* error) {
        // Takes over the error: it is freed here, so callers must not touch it afterwards.
        if (error == nullptr) return true;
        VHReport::warning(
            "SecretStore: the secret service did not answer (%s); passwords are not remembered.\n",
            error->message);
        g_error_free(error);
        unavailable_ = true;
        return false;
    }

    bool unavailable_ = false;
};

#endif

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::unique_ptr<SecretStore> g_ChosenStore;

std::unique_ptr<SecretStore>& chosenStore() {
    return g_ChosenStore;
}

} // namespace

bool MemorySecretStore::store(const SecretName& name, std::string_view secret) {
    // A secret already kept under the same name is replaced.
    secrets_[memoryKey(name)] = secret;
    return true;
}

std::optional<std::string> MemorySecretStore::lookup(const SecretName& name) {
    const auto it = secrets_.find(memoryKey(name));
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

void MemorySecretStore::forget(const SecretName& name) {
    const auto it = secrets_.find(memoryKey(name));
    if (it != secrets_.end()) secrets_.erase(it);
}

std::unique_ptr<SecretStore> makeDesktopSecretStore() {
#ifdef VH_HAVE_LIBSECRET
    return std::make_unique<DesktopSecretStore>();
#else
    return std::make_unique<NoSecretStore>();
#endif
}

SecretStore& secretStore() {
    std::unique_ptr<SecretStore>& store = chosenStore();
    // The environment is read only when no store is set, so changing the variable later has no
    // effect until the store is reset.
    if (!store) {
        if (plat::envOr("VH_SECRET_STORE", "") == "memory") {
            store = std::make_unique<MemorySecretStore>();
        } else {
            store = makeDesktopSecretStore();
        }
    }
    return *store;
}

void useSecretStore(std::unique_ptr<SecretStore> store) {
    // The previous store is destroyed here, so references obtained earlier from secretStore become
    // invalid.
    chosenStore() = std::move(store);
}

std::string EncodeStoredPassword(std::string_view text) {
    // "ab" becomes "hl": 'a' moves by 7 and 'b' by 10.
    return rotated(text, 1);
}

std::string DecodeStoredPassword(std::string_view text) {
    return rotated(text, -1);
}
