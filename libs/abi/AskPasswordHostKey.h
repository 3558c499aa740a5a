// The purpose of the password prompt when it asks whether to trust an SSH
// server's unknown host key: the prompt's save box then remembers the key,
// not a password. It follows the other purposes of TCMAskPasswordDialogType.
#pragma once

#include "KorInterface.h"

namespace libkorInterface {

inline constexpr TCMAskPasswordDialogType AskPasswordDialogTypeHostKey =
    TCMAskPasswordDialogType(TCMAskPasswordDialogTypeCount);

} // namespace libkorInterface
