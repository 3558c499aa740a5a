db.getCollection("").aggregate([
    {"$match": {"city": "Oslo"}}
])