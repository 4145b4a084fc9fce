// What the managers above the foundation take from the configuration at once, as each line is read.
#include "app/app_state.h"

#include "core/config_file.h"
#include "core/config_text.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_circle_trans.h"
#include "world/world_update_range.h"

#include <cstdint>

void CApp::OnConfigDirective(Directive directive) {
    const ConfigOptions& o = g_ConfigOptions;
    switch (directive) {
    case Directive::GamePlayWindowSize: {
        // Fields the text does not give keep the size as it is.
        int32_t size[2] = {GraphicManager::GetScreenWidth(), GraphicManager::GetScreenHeight()};
        config_text::scanNumbers(o.gamePlayWindowSize, "x", size);
        GraphicManager::SetScreenSize(size[0], size[1]);
        break;
    }
    case Directive::CircleTransPos:
        CircleTrans::SetPos(o.circleTransX, o.circleTransY);
        break;
    case Directive::CircleTransRadius:
        CircleTrans::SetRadius(o.circleTransRadius);
        break;
    case Directive::ColorOutOfRange:
        UpdateRange::SetRangeColor(o.colorOutOfRange);
        break;
    default:
        break;
    }
}
