/*
 * Moves account, character and filter passwords between the global options and the secret store.
 * After a file is read, SettleReadPasswords first hands legacy values to the store and then fills
 * empty options from it; KeepPasswordSecret handles a password being saved. When the store refuses
 * a legacy value, a flag in the options records it, and KeepsPasswordLine reports that the file
 * line must stay. Secrets are named after the current account and character, so those options must
 * be set before these functions run.
 */
#include "core/config_secrets.h"

#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/secret_digest.h"
#include "core/secret_store.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Built anew at each call from the current acctId; changing the account selects a different
// secret.
SecretName accountSecret() {
    return {SecretKind::AccountPassword, g_ConfigOptions.acctId};
}

// Includes the account, so characters of the same name on two accounts do not share a password.
SecretName characterSecret() {
    const ConfigOptions& o = g_ConfigOptions;
    return {SecretKind::CharacterPassword, o.acctId, o.playerName};
}

// The filter guards a setting of this install, whoever plays on it.
SecretName filterSecret() {
    return {SecretKind::FilterPassword, FileManager::getHDPath()};
}

// The remembered account password follows every save of it: kept while the player wants it
// remembered, forgotten otherwise.
void keepAccountPassword(std::string_view value, bool perCharacterTarget) {
    const ConfigOptions& o = g_ConfigOptions;
    // Without an account name there is nothing to file the password under.
    if (o.acctId.empty()) return;
    // Forgetting happens for either kind of target, while storing below is skipped for a
    // per-character one.
    if (o.doNotStorePasswords || !o.rememberAcctPW) {
        secretStore().forget(accountSecret());
    } else if (!perCharacterTarget && !secretStore().store(accountSecret(), value)) {
        VHReport::warning("saveConfigDirective: the account password is not remembered.\n");
    }
}

void keepCharacterPassword(std::string_view value) {
    ConfigOptions& o = g_ConfigOptions;
    // The options keep the password for this run even if the store refuses it.
    o.password = value.substr(0, 31);
    o.passwordLineKept = false;
    if (o.password.empty()) {
        secretStore().forget(characterSecret());
    } else if (!secretStore().store(characterSecret(), o.password)) {
        VHReport::warning("saveConfigDirective: the character password is not remembered.\n");
    }
}

// Moves what an old file held; false when the store would not take it, so the file keeps it.
bool moveLegacy(Directive directive) {
    ConfigOptions& o = g_ConfigOptions;
    const bool character = directive == Directive::Password;
    // The option already holds the decoded password, or the digest in the filter's case, so no
    // plain filter password reaches the store.
    const bool moved = character ? secretStore().store(characterSecret(), o.password)
                                 : secretStore().store(filterSecret(), o.filterPasswordDigest);
    (character ? o.passwordLineKept : o.filterPasswordLineKept) = !moved;
    if (!moved)
        VHReport::warning("CApp::readConfig: no secret service takes the %s; it stays in the file.\n",
                          character ? "character password" : "filter password");
    return moved;
}

} // namespace

void KeepPasswordSecret(Directive directive, std::string_view value, bool perCharacterTarget) {
    switch (directive) {
    case Directive::AcctPassword:
        keepAccountPassword(value, perCharacterTarget);
        break;
    case Directive::Password:
        keepCharacterPassword(value);
        break;
    case Directive::FilterPassword:
        SetFilterPassword(value);
        break;
    default:
        break;
    }
}

// Returns the directives whose legacy values the store accepted; a refused one is left out.
std::vector<Directive> SettleReadPasswords(std::span<const Directive> legacy, bool configuration,
                                           bool perCharacterFile) {
    ConfigOptions& o = g_ConfigOptions;
    std::vector<Directive> moved;
    for (const Directive directive : {Directive::Password, Directive::FilterPassword}) {
        // moveLegacy runs only for directives the file held. It must precede the lookups below, so
        // that the file's value replaces an older secret.
        if (std::find(legacy.begin(), legacy.end(), directive) != legacy.end() && moveLegacy(directive))
            moved.push_back(directive);
    }
    // Otherwise only the move is done, and the options are not filled from the store.
    if (!configuration) return moved;
    // A value read from the file wins; the store only fills a gap.
    if (o.password.empty()) {
        if (std::optional<std::string> kept = secretStore().lookup(characterSecret()))
            o.password = kept->substr(0, 31);
    }
    if (o.filterPasswordDigest.empty()) {
        if (std::optional<std::string> kept = secretStore().lookup(filterSecret()))
            o.filterPasswordDigest = *kept;
    }
    // The account password comes back only if the player wants it remembered and an account is
    // named.
    if (!perCharacterFile && o.rememberAcctPW && !o.doNotStorePasswords && o.acctPassword.empty() &&
        !o.acctId.empty()) {
        if (std::optional<std::string> remembered = secretStore().lookup(accountSecret()))
            o.acctPassword = remembered->substr(0, 31);
    }
    return moved;
}

bool KeepsPasswordLine(Directive directive) {
    const ConfigOptions& o = g_ConfigOptions;
    return (directive == Directive::Password && o.passwordLineKept) ||
           (directive == Directive::FilterPassword && o.filterPasswordLineKept);
}

void SetFilterPassword(std::string_view password) {
    ConfigOptions& o = g_ConfigOptions;
    o.filterPasswordLineKept = false;
    if (password.empty()) {
        o.filterPasswordDigest.clear();
        secretStore().forget(filterSecret());
        return;
    }
    // The cut to 31 must match the one in IsFilterPassword, or a longer password would never be
    // recognised.
    std::optional<std::string> digest = MakePasswordDigest(password.substr(0, 31));
    if (!digest) {
        VHReport::error("SetFilterPassword: no random salt could be had; the password is not changed.\n");
        return;
    }
    // Set before storing, so the new password works for this run even when the store fails.
    o.filterPasswordDigest = std::move(*digest);
    if (!secretStore().store(filterSecret(), o.filterPasswordDigest))
        VHReport::warning("SetFilterPassword: the filter password is kept for this run only.\n");
}

bool IsFilterPassword(std::string_view password) {
    const std::string& digest = g_ConfigOptions.filterPasswordDigest;
    // With no filter password set, only an empty entry matches.
    if (digest.empty()) return password.empty();
    return MatchesPasswordDigest(digest, password.substr(0, 31));
}
