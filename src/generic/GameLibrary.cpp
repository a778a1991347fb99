// Anchor of the game library: keeps the library non-empty while a subsystem folder is.
namespace townspot_game_anchor {}
