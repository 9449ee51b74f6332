#pragma once
// The editors' access to the carrier dictionaries: the look-ups that need
// the country list of the model (the letter code of a country). Called once
// by the program's composition root, after the carrier-dictionary services.
void RegisterHbELPPKPCargoUITypes();
