#pragma once
// The paid storage services: lost property, the paid extra bag and the web sale. Their
// windows' makers, seams and reset steps, and their messages.
class TFConnect;

void InstallStorageServices();
// Majors 68 and 86, the web sale's requests 23/40..23/44, 26/3, 26/4 and server messages
// 23/63..23/65, 23/67.
void InstallStorageServiceMessages(TFConnect& connect);
