// The program's entry point.
#pragma once

int WinMain(void* hInstance, void* hPrevInstance, const char* cmdLine, int showCmd);
