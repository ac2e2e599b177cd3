#pragma once
// The preview objects of the windows that show a figure outside the scene: three figures and
// two walking role images, made once by the resource loader and freed with the main form.
class THuman;
class TJK_RoleImage;

extern THuman* ShowHuman1;
extern THuman* ShowHuman2;
extern THuman* ShowHuman3;
extern TJK_RoleImage* ShowRoleImage1;
extern TJK_RoleImage* ShowRoleImage2;

// Makes each preview object whose global is still empty, in the loader's order.
void CreatePreviewObjects();
// Frees them and clears their globals.
void FreePreviewObjects();
