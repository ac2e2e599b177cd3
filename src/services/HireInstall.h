#pragma once
// Levelling for hire, the blessing balloon and express delivery: their windows' makers, the
// item uses that open them and the entries of the folders below that they fill.
class TForm1;
struct TPlayerPreviewLook;

void InstallHire();
// The client reset after a disconnect: the contract, the card's size and a running delivery
// belong to the player, who is made anew; the next session has none until the server says.
void ResetHireWindows();
// The partner the mail composer's contract mode pictures: the hirer's leveller, or the
// leveller's card row last chosen (its mail icon opened the composer); false without one.
bool ContractPartnerLook(TPlayerPreviewLook& partner);
// The main form's close steps.
void SetUpHire(TForm1& form);
