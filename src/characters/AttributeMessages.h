#pragma once
// Server messages 8/1 and 8/2: an attribute of the player or of one of its pets changes.
// (8/3, the appearance attribute of another figure, has no layout yet and is not handled.)
class TFConnect;

void InstallAttributeMessages(TFConnect& connect);
