# Answers that come over a network or a local channel.
zelmora_fuzz_target(instance_message SOURCES harnesses/InstanceMessage.cpp LIBS zapp)
