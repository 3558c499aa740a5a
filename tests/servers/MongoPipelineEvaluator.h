// The stand-in server's evaluation of an aggregation pipeline over
// documents in memory (BSON bytes each), for the stages the tests send:
// $match with equality and $eq/$ne/$gt/$gte/$lt/$lte/$in, $project
// (inclusion, exclusion and "$field" renames), $sort, $skip, $limit,
// $count, and $group whose _id is a "$field", a constant or null and whose
// accumulators are $sum (1 or "$field") and $count. Any other stage or
// operator fails with a message, as the server would.
#pragma once

#include <bson/bson.h>

#include <string>
#include <vector>

namespace zelmora_test {

using BsonDocuments = std::vector<std::string>;

// pipeline: the BSON bytes of an array of stage documents. False with the
// reason in error when a stage cannot be evaluated.
bool evaluatePipeline(const BsonDocuments &input, const std::string &pipeline, BsonDocuments &output,
                      std::string &error);

// The bytes of a document, as they travel and as the documents above are kept.
std::string bsonBytes(const bson_t *document);

} // namespace zelmora_test
