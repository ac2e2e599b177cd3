#pragma once
// The paid storage services: lost property, the paid extra bag and the web sale. Their
// windows' makers, seams and reset steps, and their messages.
class TFConnect;
class TForm1;

void InstallStorageServices();
// The lost-property pop-up on the toolkit's draw pass.
void SetUpStorageServices(TForm1& form);
// Majors 68 and 86, the web sale's requests 23/40..23/44, 26/3, 26/4 and server messages
// 23/63..23/65, 23/67.
void InstallStorageServiceMessages(TFConnect& connect);
