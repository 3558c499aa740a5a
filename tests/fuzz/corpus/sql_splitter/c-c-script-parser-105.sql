var a = 1;
let b = db.x.find({c: 1, d: 2}), e = [f, g];
const a = 3