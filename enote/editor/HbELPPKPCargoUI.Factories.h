#pragma once
// The editors' access to the carrier dictionaries: the named dictionary
// views, the look-ups that need the country list of the model (the letter
// code of a country), the sidings' lookup edit and the pick-list notepads
// (added to the program's notepads registry when one is registered). Called
// once by the program's composition root, after the carrier-dictionary
// services and the notepads registry.
void RegisterHbELPPKPCargoUITypes();
