// Anchor so the game library is never empty while its folders fill up.
