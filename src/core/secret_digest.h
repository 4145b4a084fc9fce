// Salted digests of passwords that only guard a local setting: what is kept is enough to check a
// password typed later, never to recover it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "pbkdf2-sha256:<iterations>:<salt>:<digest>", salt and digest in hex; none when no salt can be had.
std::optional<std::string> MakePasswordDigest(std::string_view password);
// Whether password has that digest; false for a record that is not one.
bool MatchesPasswordDigest(std::string_view record, std::string_view password);
