// The server gump's layout language on any text: the commands keep to the element bound and carry
// the numbers their keyword takes.
// Input: the layout text.
#include "fuzz_check.h"
#include "windows/windows_generic_gump.h"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view layout(reinterpret_cast<const char*>(data), size);
    const std::vector<GenericLayoutCommand> commands = ParseGenericGumpLayout(layout);
    size_t elements = 0;
    for (const GenericLayoutCommand& c : commands) {
        const bool element = c.command != GenericCommand::Page && c.command != GenericCommand::NoDispose &&
                             c.command != GenericCommand::NoMove && c.command != GenericCommand::NoClose;
        if (element) ++elements;
        FUZZ_CHECK(c.values.size() <= 7);
    }
    FUZZ_CHECK(elements <= kGenericGumpMaxElements);
    return 0;
}
