// What the windows lend the object model, installed at start-up.
#pragma once

void InstallWorldWindowServices();
