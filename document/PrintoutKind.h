#pragma once
// The two printouts of the program: the message database and the network design.
enum class PrintoutKind { Messages, Network };
