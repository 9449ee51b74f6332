#pragma once
// The registrations of the editor's application services, in the order the
// editor's start-up relies on: a later default replaces an earlier one (the
// editor's exception controller and range-validation kind replace the
// framework's) and a decorator wraps what the container resolves. The
// program's composition root calls it after the framework's registrations.
//
// Services of other subsystems (print manager, raw port, notepads, weight
// readers, reports, the command client of the print program…) register in
// their own units when those are built.

#include <QStringList>

// `args`: the program's arguments without the program itself. Also registers
// the default form creator (the plain document list window).
void RegisterRvAppFabryki(const QStringList& args);
