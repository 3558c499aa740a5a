// A private SSH key (ed25519) locked with the pass phrase LockedSshKeyPhrase,
// for tests in which a tunnel's key must ask for its pass phrase; no server
// trusts it.
#pragma once

inline constexpr const char *LockedSshKeyPhrase = "key-phrase";

inline constexpr const char *LockedSshKey = R"(-----BEGIN OPENSSH PRIVATE KEY-----
b3BlbnNzaC1rZXktdjEAAAAACmFlczI1Ni1jdHIAAAAGYmNyeXB0AAAAGAAAABCpzAd0OW
jIUGpTB4pXaPscAAAAEAAAAAEAAAAzAAAAC3NzaC1lZDI1NTE5AAAAIPijcxFC4w0V8M0G
SJA1W6D3MjUGJ/qvFwaB4U6Yj6p3AAAAkAeXx+6B2ND2BkkNukRmpQ++w284/5TUIBYyAF
tdHndPEqPL5CSAaw4EG5vtWni62x4qFapCPa4wguNN8PU3zi1ywiPk2kIL0Lxe9407yVXD
DddBRtYAl2GWOqmFDt0QGNHUMJUT1Hq8GrtL8pmxMKM/fxSN0mK1aWYDm6f2QEHpWYtbRj
Hcd3FR0EyYwcPh+w==
-----END OPENSSH PRIVATE KEY-----
)";
