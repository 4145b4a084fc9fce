// Remembered passwords live in the desktop secret service, never in a configuration file. Where no
// service answers, nothing is remembered.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Each kind of secret is kept under its own name in the service.
enum class SecretKind : uint8_t {
    AccountPassword,   // owner: the account
    CharacterPassword, // owner: the account; character: the character's name
    FilterPassword,    // owner: the install folder; the secret is a salted digest, not the password
};

struct SecretName {
    SecretKind kind = SecretKind::AccountPassword;
    std::string_view owner;
    std::string_view character = {};
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // False when the secret could not be kept.
    virtual bool store(const SecretName& name, std::string_view secret) = 0;
    virtual std::optional<std::string> lookup(const SecretName& name) = 0;
    virtual void forget(const SecretName& name) = 0;
};

// Keeps secrets for the life of the process only (tests, and runs that must not touch the desktop).
class MemorySecretStore : public SecretStore {
public:
    bool store(const SecretName& name, std::string_view secret) override;
    std::optional<std::string> lookup(const SecretName& name) override;
    void forget(const SecretName& name) override;

private:
    std::map<std::string, std::string, std::less<>> secrets_;
};

// The desktop secret service. A service that does not answer within a few seconds counts as none,
// and is not asked again in this run; without a session bus it is not asked at all. Built without
// the service, it remembers nothing.
std::unique_ptr<SecretStore> makeDesktopSecretStore();

// The store in use: one given to useSecretStore, else a memory store when VH_SECRET_STORE is
// "memory", else the desktop service. useSecretStore(nullptr) goes back to that choice.
SecretStore& secretStore();
void useSecretStore(std::unique_ptr<SecretStore> store);

// The reversible encoding old configuration files hold their passwords in. Nothing writes it any
// more; values read from such files are decoded. Same length, printable characters stay printable.
std::string EncodeStoredPassword(std::string_view text);
std::string DecodeStoredPassword(std::string_view text);
