// Where the configuration's passwords go instead of its files: the secret store. For the configuration
// reader and writers only.
#pragma once

#include "core/config_file.h"

#include <span>
#include <string_view>
#include <vector>

// A writer was given a password directive's value: kept (or forgotten, for an empty value) in the
// secret store, never in the file. perCharacterTarget: the per-character file was the one chosen.
void KeepPasswordSecret(Directive directive, std::string_view value, bool perCharacterTarget);
// After a file is read: the old passwords it held (legacy, as read) go into the secret store, and,
// after a read of the configuration (not the login server file), those no file gave are taken from
// there. The directives whose lines may now leave the file are returned.
std::vector<Directive> SettleReadPasswords(std::span<const Directive> legacy, bool configuration,
                                           bool perCharacterFile);
// Whether a rewrite keeps this directive's line: only an old password nothing else holds.
bool KeepsPasswordLine(Directive directive);
