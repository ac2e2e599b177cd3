#pragma once
// The homes joining the program: the scene entry's grid and utensil steps, and the seams of
// the lower folders that ask about homes.

#include <cstdint>

class TFConnect;
class TForm1;
struct TFormInputHooks;
class TSe_GrBasic;

// The housing folder joined to the program, named once in each of the program's install
// lists: the homes with the coverings and tents (their installs, their main form's parts),
// and every message family of the folder.
void InstallHousingFolder();
void SetUpHousingFolder(TForm1& form);
void InstallHousingFamilies(TFConnect& connect);

// Fills the seams the homes own and adds the scene entry's steps.
void InstallHousing();
// The figures' table of seat utensils follows the manager: their items, map points, picture
// numbers and the home's owner (the seat requests carry it as the home id).
void SyncUtensilSeats();
// Joins the main form: its input hooks (InstallHomeInput) and the cursor over the pieces.
void SetUpHousing(TForm1& form);
// The main form's input hooks the homes fill: the home grid's cell under the moving mouse,
// a pillar placed by a press on the floor, the right press while a utensil holds the player,
// the making questions before walking, and the robot maid's talk holding the world still.
void InstallHomeInput(TFormInputHooks& hooks);
// A bag item let go over the floor of the own home: a furniture item on a free footprint
// under the mouse is asked to be placed (62/1), a full home or a covered place is refused
// with a notice. False when the drop is no furniture placement (the item is thrown).
bool HomeFloorDrop(uint8_t sourceRole, uint8_t slot);
// A right press in the world while the player uses a utensil: a utensil that lets the
// player turn turns the player towards the point (screen x, y); one that does not, or a
// player the server holds still, takes the press without a turn. False when no utensil
// holds the player.
bool UtensilRightPress(int32_t x, int32_t y);
// The cursor over a piece of furniture: the player occupies the piece (sits on it, bathes
// in it); the owner of the home the player visits, a figure of the scene, occupies it.
bool PlayerOccupiesPiece(const TSe_GrBasic* widget);
bool OwnerOccupiesPiece(const TSe_GrBasic* widget);
// The warehouse window opened from a home piece that no longer stands in the player's room
// (another house floor, or put away) closes, and the answer is true; the town's warehouse
// keepers' window is left alone.
bool WarehouseOutOfRoom();
