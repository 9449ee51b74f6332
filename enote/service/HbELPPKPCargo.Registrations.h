#pragma once
// The registrations of the carrier-dictionary services: the ids service,
// the store over the application profile, the refresh group, the update
// processes and the update command, the finders and utilities, the note
// correctors, and the rail reference data's managers, preparation
// processes and name finders. Called once by the program's composition
// root, after the profile's folders are registered.
void RegisterHbELPPKPCargoTypes();
