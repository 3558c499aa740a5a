// The block a second copy of the program hands to the running one: every
// parameter as UTF-16LE units followed by one zero unit, then one more zero
// unit.
#pragma once

#include <QByteArray>
#include <QStringList>

// The block for parameters (the program path is not among them). With no
// parameter the block is two zero units.
QByteArray BuildHandOverBlock(const QStringList &parameters);

// The parameters of a received block. Every byte received counts, so an
// empty parameter keeps its place instead of ending the list. Two zero units
// alone mean no parameter. An odd trailing byte is ignored; a block without
// its closing zero unit still yields the parameters it holds.
QStringList ParseHandOverBlock(const QByteArray &block);
