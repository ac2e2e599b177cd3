#pragma once
// The paid services' creation entry, reset steps and frame step.
class TForm1;

void InstallPaidServices();
void SetUpPaidServices(TForm1& form);
