// What the gump framework lends the object model, installed at start-up.
#pragma once

void InstallWorldGumpServices();
