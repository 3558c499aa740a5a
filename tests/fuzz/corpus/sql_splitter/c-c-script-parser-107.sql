// var hidden = 1
print('var quoted = 2'); obj.var = 3