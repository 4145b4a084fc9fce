#include "core/secret_store.h"

#include "core/report_log.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/sync.h"

#ifdef VH_HAVE_LIBSECRET
#include <chrono>
#include <condition_variable>
#include <libsecret/secret.h>
#include <mutex>
#endif

namespace {

constexpr int kFirstPrintable = 0x21;
constexpr int kPrintableCount = 94;

int shiftAt(size_t i) {
    return static_cast<int>((7 + 3 * i) % kPrintableCount);
}

bool printable(char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= kFirstPrintable && v < kFirstPrintable + kPrintableCount;
}

std::string rotated(std::string_view text, int direction) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (!printable(out[i])) continue;
        const int offset = static_cast<unsigned char>(out[i]) - kFirstPrintable + direction * shiftAt(i);
        out[i] = static_cast<char>(kFirstPrintable +
                                   (offset % kPrintableCount + kPrintableCount) % kPrintableCount);
    }
    return out;
}

// Remembers nothing: the program without a secret service.
class NoSecretStore : public SecretStore {
public:
    bool store(std::string_view, std::string_view) override { return false; }
    std::optional<std::string> lookup(std::string_view) override { return std::nullopt; }
    void forget(std::string_view) override {}
};

#ifdef VH_HAVE_LIBSECRET

constexpr auto kAnswerTime = std::chrono::seconds(5);

const SecretSchema* accountSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "varenholt.AccountPassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "account";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Cancels the service call it guards when the service has not answered in time.
class Deadline {
public:
    Deadline() : cancellable_(g_cancellable_new()) {
        timer_.start([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, kAnswerTime, [this] { return finished_; }))
                g_cancellable_cancel(cancellable_);
        });
    }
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
    bool store(std::string_view account, std::string_view secret) override {
        if (!reachable()) return false;
        Deadline deadline;
        GError* error = nullptr;
        const std::string name(account);
        const std::string value(secret);
        const gboolean ok = secret_password_store_sync(
            accountSchema(), SECRET_COLLECTION_DEFAULT, "Varenholt account password", value.c_str(),
            deadline.cancellable(), &error, "account", name.c_str(), nullptr);
        return settle(error) && ok;
    }

    std::optional<std::string> lookup(std::string_view account) override {
        if (!reachable()) return std::nullopt;
        Deadline deadline;
        GError* error = nullptr;
        const std::string name(account);
        gchar* found = secret_password_lookup_sync(accountSchema(), deadline.cancellable(), &error, "account",
                                                   name.c_str(), nullptr);
        if (!settle(error) || found == nullptr) return std::nullopt;
        std::string secret(found);
        secret_password_free(found);
        return secret;
    }

    void forget(std::string_view account) override {
        if (!reachable()) return;
        Deadline deadline;
        GError* error = nullptr;
        const std::string name(account);
        secret_password_clear_sync(accountSchema(), deadline.cancellable(), &error, "account", name.c_str(),
                                   nullptr);
        settle(error);
    }

private:
    // Without a session bus the library would try to start one; there is nobody to ask.
    bool reachable() {
        if (unavailable_) return false;
        const std::string runtime = plat::envOr("XDG_RUNTIME_DIR", "");
        if (plat::envOr("DBUS_SESSION_BUS_ADDRESS", "").empty() &&
            (runtime.empty() || !plat::exists(runtime + "/bus")))
            unavailable_ = true;
        return !unavailable_;
    }

    // An error means the service is not there for this run; its text never holds the secret.
    bool settle(GError* error) {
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

std::unique_ptr<SecretStore>& chosenStore() {
    static std::unique_ptr<SecretStore> store;
    return store;
}

} // namespace

bool MemorySecretStore::store(std::string_view account, std::string_view secret) {
    secrets_[std::string(account)] = secret;
    return true;
}

std::optional<std::string> MemorySecretStore::lookup(std::string_view account) {
    const auto it = secrets_.find(account);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

void MemorySecretStore::forget(std::string_view account) {
    const auto it = secrets_.find(account);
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
    chosenStore() = std::move(store);
}

std::string EncodeStoredPassword(std::string_view text) {
    return rotated(text, 1);
}

std::string DecodeStoredPassword(std::string_view text) {
    return rotated(text, -1);
}
