/*
 * Builds folder paths from outside names in two steps: MakeSafeFileName rewrites a name, then
 * joinPathComponent refuses what still cannot be a single component. An empty result at one level
 * stops the whole path.
 */
#include "core/safe_path.h"

namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|.";
constexpr size_t kMaxRebuilt = 29;
constexpr std::string_view kDesktopFolder = "Desktop";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

std::string MakeSafeFileName(std::string_view name) {
    std::string safe;
    if (name.find_first_of(kForbidden) == std::string_view::npos) {
        safe = name;
    } else {
        size_t pos = 0;
        while (pos < name.size()) {
            // Skips a whole run at once, so "..\x" gives "x_". A name made only of forbidden
            // characters leaves safe empty, which joinPathComponent then refuses.
            const size_t start = name.find_first_not_of(kForbidden, pos);
            if (start == std::string_view::npos) break;
            size_t end = name.find_first_of(kForbidden, start);
            if (end == std::string_view::npos) end = name.size();
            safe.append(name.substr(start, end - start));
            safe += '_';
            pos = end;
        }
        // Only rebuilt names are cut; the cut may drop the final '_'.
        if (safe.size() > kMaxRebuilt) safe.resize(kMaxRebuilt);
    }
    // Done after the cut, which can expose a blank. Only the last one changes: two trailing blanks
    // become a blank and '_'.
    if (!safe.empty() && safe.back() == ' ') safe.back() = '_';
    return safe;
}

std::optional<std::string> joinPathComponent(std::string_view folder, std::string_view component) {
    if (component.empty() || component == "." || component == "..") return std::nullopt;
    for (char c : component) {
        // A zero byte would end the path early once it is used as a C string.
        if (isSeparator(c) || c == '\0') return std::nullopt;
    }
    std::string path(folder);
    if (!path.empty() && !isSeparator(path.back())) path += '\\';
    path.append(component);
    return path;
}

std::optional<std::string> characterFolder(std::string_view account, std::string_view shard,
                                           std::string_view character) {
    std::optional<std::string> path = joinPathComponent(kDesktopFolder, MakeSafeFileName(account));
    if (path) path = joinPathComponent(*path, MakeSafeFileName(shard));
    // Cut before the rewrite, so forbidden characters count towards the 29.
    if (path) path = joinPathComponent(*path, MakeSafeFileName(character.substr(0, kMaxCharacterFileName)));
    return path;
}

std::optional<std::string> characterFile(std::string_view account, std::string_view shard,
                                         std::string_view character, std::string_view fileName) {
    const std::optional<std::string> folder = characterFolder(account, shard, character);
    if (!folder) return std::nullopt;
    // fileName is not rewritten, so its extension dot survives; a separator in it is refused.
    return joinPathComponent(*folder, fileName);
}
