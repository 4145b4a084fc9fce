// The windows the log-in screens open that come later: the profession choice with the character
// creation and the start-city map behind it. Their least forms say in a waiting box that they are
// missing.
#pragma once

namespace CreationScreens {

// From the character selection's new button. The screens fill g_Login.creation and end with
// Login::CreateCharacter, or go back with Login::ProfessionBack.
void OpenProfession();
// The profession, creation and start-city screens go.
void CloseAll();

} // namespace CreationScreens
