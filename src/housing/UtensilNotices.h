#pragma once
// Three small server messages of the home utensils: the capsule machine with no egg left
// (23/71), no room for what a utensil gives back (23/120) and the apron entry (23/144).
class TFConnect;

void InstallUtensilNoticeMessages(TFConnect& connect);
