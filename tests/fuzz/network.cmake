# Answers that come over a network or a local channel.
zelmora_fuzz_target(instance_message SOURCES harnesses/InstanceMessage.cpp LIBS zapp zplatform)
zelmora_fuzz_target(ai_event_stream SOURCES harnesses/AIEventStream.cpp LIBS korcore)
zelmora_fuzz_target(ai_model_list SOURCES harnesses/AIModelList.cpp LIBS korcore)
zelmora_fuzz_target(cloud_answers SOURCES harnesses/CloudAnswers.cpp LIBS korcore)
zelmora_fuzz_target(mongo_replies SOURCES harnesses/MongoReplies.cpp LIBS korcore PkgConfig::MONGOC)
# The update feed's answer; the updater's reader is compiled in, as its
# entries are all the library shows.
zelmora_fuzz_target(update_feed SOURCES harnesses/UpdateFeedAnswer.cpp ${PROJECT_SOURCE_DIR}/libs/patchy/UpdateFeed.cpp
  ${PROJECT_SOURCE_DIR}/libs/patchy/PackageSignature.cpp INCLUDES ${PROJECT_SOURCE_DIR}/libs/patchy
  LIBS Qt6::Core OpenSSL::Crypto)
