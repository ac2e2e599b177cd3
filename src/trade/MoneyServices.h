#pragma once
// The money services: the NPC banker's money account and the inn (trade/MoneyAccount.h), the
// home bank machine and the cash machine (trade/BankMachine.h).
class TFConnect;
class TForm1;

// The windows' makers and the seams the services fill.
void InstallMoneyServices();
// The client reset's part: the account's waiting requests and a rest under way forgotten.
void ForgetMoneyRequests();
// The inn's rest step, once a frame during play.
void SetUpMoneyServices(TForm1& form);
// Every request and server message of the services.
void InstallMoneyServiceMessages(TFConnect& connect);
